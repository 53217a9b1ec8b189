#version 300 es
// The last pass of the frame: the scene plus its bloom, darkened towards the vignette colour
// near the edges, clamped to the displayable range.
precision highp float;

in vec2 vUv;

uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform vec2 uBloomTexel;
uniform float uBloomIntensity;
uniform float uVignetteIntensity;
uniform float uVignetteSmoothness;
uniform vec4 uVignetteColor;

out vec4 fragColor;

vec3 BloomAt(vec2 uv) {
    vec3 c = texture(uBloom, uv).rgb * 4.0;
    c += (texture(uBloom, uv + vec2(-uBloomTexel.x, 0.0)).rgb +
          texture(uBloom, uv + vec2(uBloomTexel.x, 0.0)).rgb +
          texture(uBloom, uv + vec2(0.0, -uBloomTexel.y)).rgb +
          texture(uBloom, uv + vec2(0.0, uBloomTexel.y)).rgb) * 2.0;
    c += texture(uBloom, uv - uBloomTexel).rgb + texture(uBloom, uv + uBloomTexel).rgb +
         texture(uBloom, uv + vec2(-uBloomTexel.x, uBloomTexel.y)).rgb +
         texture(uBloom, uv + vec2(uBloomTexel.x, -uBloomTexel.y)).rgb;
    return c / 16.0;
}

void main() {
    vec3 c = texture(uScene, vUv).rgb + BloomAt(vUv) * uBloomIntensity;
    // Distance from the centre, scaled so that intensity 1 reaches full strength well inside the
    // corners; smoothness widens the soft band.
    vec2 d = abs(vUv - 0.5) * (uVignetteIntensity * 3.0);
    float keep = pow(clamp(1.0 - dot(d, d), 0.0, 1.0), max(uVignetteSmoothness * 5.0, 1e-3));
    c *= mix(uVignetteColor.rgb, vec3(1.0), keep);
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
