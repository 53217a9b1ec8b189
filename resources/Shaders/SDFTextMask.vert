#version 300 es
// Glyph quads of a text mesh drawn as a coverage mask (the picture a text glow is blurred from).
// aU0.xy the atlas coordinate, aU4 the glyph's rectangle in the atlas.
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 aU0;
layout(location = 6) in vec4 aU4;

uniform mat4 uViewProj;

out vec2 vUv;
out vec4 vRect;

void main() {
    vUv = aU0.xy;
    vRect = aU4;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
