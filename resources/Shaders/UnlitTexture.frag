#version 300 es
precision highp float;

uniform sampler2D uMainTex;

in vec4 vColor;
in vec2 vUv;
out vec4 fragColor;

void main() {
    fragColor = vColor * texture(uMainTex, vUv);
}
