#version 300 es
precision highp float;

// One direction of a separable Gaussian blur. _Dir is one texel of the target along the blur
// direction, _Sigma the standard deviation in those texels. Wide kernels are sampled at most
// MaxTaps times either side with proportionally longer steps; bilinear filtering covers the
// texels in between. With _AlphaOnly the colour is white and only the coverage is blurred (the
// glow picture of a text is tinted later).
uniform sampler2D _MainTex;
uniform vec2 _Dir;
uniform float _Sigma;
uniform float _AlphaOnly;

in vec2 vUv;
out vec4 fragColor;

const int MaxTaps = 32;

void main() {
    if (_Sigma < 0.05) {
        vec4 c = texture(_MainTex, vUv);
        fragColor = _AlphaOnly > 0.5 ? vec4(1.0, 1.0, 1.0, c.a) : c;
        return;
    }
    float reach = ceil(3.0 * _Sigma);
    float step = max(reach / float(MaxTaps), 1.0);
    int taps = int(ceil(reach / step));
    vec4 sum = texture(_MainTex, vUv);
    float total = 1.0;
    for (int i = 1; i <= MaxTaps; ++i) {
        if (i > taps) break;
        float x = float(i) * step;
        float w = exp(-0.5 * x * x / (_Sigma * _Sigma));
        vec2 offset = _Dir * x;
        sum += (texture(_MainTex, vUv + offset) + texture(_MainTex, vUv - offset)) * w;
        total += 2.0 * w;
    }
    vec4 c = sum / total;
    fragColor = _AlphaOnly > 0.5 ? vec4(1.0, 1.0, 1.0, c.a) : c;
}
