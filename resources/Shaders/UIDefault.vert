#version 300 es
// Plain UI graphics: a tinted texture. aU0.xy is the texture coordinate (v = 0 at the image's top).
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aU0;

uniform mat4 uViewProj;

out vec4 vColor;
out vec2 vUv;

void main() {
    vColor = aColor;
    vUv = aU0.xy;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
