#version 300 es
// Styled UI boxes. Every shape parameter arrives through the vertex: aU0 = (position relative to
// the box centre, half size), aU1 = corner radii, aU2 = (what to draw, its parameters, ellipse
// flag), aU3 = gradient, aU4 (tangent slot) = radial radii or shadow offset.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aU0;
layout(location = 3) in vec4 aU1;
layout(location = 4) in vec4 aU2;
layout(location = 5) in vec4 aU3;
layout(location = 6) in vec4 aU4;

uniform mat4 uViewProj;

out vec4 vColor;
out vec4 vU0;
out vec4 vU1;
out vec4 vU2;
out vec4 vU3;
out vec4 vU4;

void main() {
    vColor = aColor;
    vU0 = aU0;
    vU1 = aU1;
    vU2 = aU2;
    vU3 = aU3;
    vU4 = aU4;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
