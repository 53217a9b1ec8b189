#version 300 es
// The last pass of the frame: the scene plus its bloom, darkened towards the vignette colour
// near the edges, clamped to the displayable range.
precision highp float;

in vec2 vUv;
in vec3 vVignette;

uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uBloomIntensity;

out vec4 fragColor;

void main() {
    // The scene has the output's size: one unfiltered texel per pixel.
    vec3 scene = texelFetch(uScene, ivec2(vUv * vec2(textureSize(uScene, 0))), 0).rgb;
    vec3 c = (scene + texture(uBloom, vUv).rgb * uBloomIntensity) * vVignette;
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
