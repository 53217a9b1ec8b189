#version 300 es
// Full-screen pass of the separable Gaussian blur: aPos in clip space, aU0.xy the texture
// coordinate of the source.
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 aU0;

uniform mat4 uViewProj;

out vec2 vUv;

void main() {
    vUv = aU0.xy;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
