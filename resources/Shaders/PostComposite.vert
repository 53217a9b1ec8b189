#version 300 es
// The composite's grid over the screen: aPos is already in clip space, aU0.xy the texture
// coordinate. The vignette is smooth, so it is worked out at the grid's corners and interpolated,
// which spares every pixel its power function.
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 aU0;

uniform mat4 uViewProj;
uniform float uVignetteIntensity;
uniform float uVignetteSmoothness;
uniform vec4 uVignetteColor;

out vec2 vUv;
out vec3 vVignette;

void main() {
    vUv = aU0.xy;
    // Distance from the centre, scaled so that intensity 1 reaches full strength well inside the
    // corners; smoothness widens the soft band.
    vec2 d = abs(aU0.xy - 0.5) * (uVignetteIntensity * 3.0);
    float keep = pow(clamp(1.0 - dot(d, d), 0.0, 1.0), max(uVignetteSmoothness * 5.0, 1e-3));
    vVignette = mix(uVignetteColor.rgb, vec3(1.0), keep);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
