#version 300 es
precision mediump float;

in vec4 vColor;
in vec2 vUv;

uniform sampler2D uMainTex;

out vec4 fragColor;

void main() {
    fragColor = texture(uMainTex, vUv) * vColor;
}
