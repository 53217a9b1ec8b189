#version 300 es
// Glyph quads of a text mesh. aU0 = (atlas u, v, underlay shift du, dv); aU1 outline colour;
// aU2 underlay colour; aU3 = (face dilate, outline width, underlay dilate, underlay softness) in
// fractions of the distance range; aU4 = the glyph's rectangle in the atlas (u0, v0, u1, v1).
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aU0;
layout(location = 3) in vec4 aU1;
layout(location = 4) in vec4 aU2;
layout(location = 5) in vec4 aU3;
layout(location = 6) in vec4 aU4;

uniform mat4 uViewProj;

out vec4 vColor;
out vec2 vUv;
out vec2 vUnderlayUv;
out vec4 vOutline;
out vec4 vUnderlay;
out vec4 vParams;
out vec4 vRect;

void main() {
    vColor = aColor;
    vUv = aU0.xy;
    vUnderlayUv = aU0.xy - aU0.zw;
    vOutline = aU1;
    vUnderlay = aU2;
    vParams = aU3;
    vRect = aU4;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
