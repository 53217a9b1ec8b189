#version 300 es
precision highp float;

// The passes of the live backdrop picture. _Pass 0 copies the source (bilinear, so a copy into a
// target of half the size averages 2 x 2 texels); _Pass 1 blurs it along _BlurDir (one target
// texel) with standard deviation _BlurSigma texels.
uniform sampler2D _MainTex;
uniform vec2 _BlurDir;
uniform float _BlurSigma;
uniform int _Pass;

in vec2 vUv;
out vec4 fragColor;

const int MaxTaps = 32;

void main() {
    vec4 centre = texture(_MainTex, vUv);
    if (_Pass == 0 || _BlurSigma < 0.05) {
        fragColor = vec4(centre.rgb, 1.0);
        return;
    }
    float reach = ceil(3.0 * _BlurSigma);
    float step = max(reach / float(MaxTaps), 1.0);
    int taps = int(ceil(reach / step));
    vec3 sum = centre.rgb;
    float total = 1.0;
    for (int i = 1; i <= MaxTaps; ++i) {
        if (i > taps) break;
        float x = float(i) * step;
        float w = exp(-0.5 * x * x / (_BlurSigma * _BlurSigma));
        vec2 offset = _BlurDir * x;
        sum += (texture(_MainTex, vUv + offset).rgb + texture(_MainTex, vUv - offset).rgb) * w;
        total += 2.0 * w;
    }
    fragColor = vec4(sum / total, 1.0);
}
