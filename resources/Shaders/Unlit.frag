#version 300 es
precision highp float;

// Brightens the colour past white for the bloom stage; 0 leaves it as given.
uniform float uBoost;

in vec4 vColor;
out vec4 fragColor;

void main() {
    fragColor = vec4(vColor.rgb * (1.0 + uBoost), vColor.a);
}
