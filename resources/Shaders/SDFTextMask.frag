#version 300 es
precision highp float;

// White letters whose coverage is in alpha, transparent elsewhere. The letters are grown by
// _Dilate in the atlas's own distance units (its stored 0..1 value, which spans uSpread texels
// either side of the edge), so that an outlined text is covered out to its outline.
uniform sampler2D _MainTex;
uniform float _Dilate;
uniform float uSpread;

in vec2 vUv;
in vec4 vRect;
out vec4 fragColor;

void main() {
    vec2 texel = vUv * vec2(textureSize(_MainTex, 0));
    vec2 dx = dFdx(texel);
    vec2 dy = dFdy(texel);
    float texelsPerPixel = max(sqrt(0.5 * (dot(dx, dx) + dot(dy, dy))), 1e-4);
    float v = textureLod(_MainTex, clamp(vUv, vRect.xy, vRect.zw), 0.0).r;
    float d = (v * 255.0 - 128.0) / 128.0 * uSpread;
    float edge = -_Dilate * 255.0 / 128.0 * uSpread;
    float coverage = clamp((d - edge) / texelsPerPixel + 0.5, 0.0, 1.0);
    fragColor = vec4(1.0, 1.0, 1.0, coverage);
}
