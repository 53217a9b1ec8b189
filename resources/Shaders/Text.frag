#version 300 es
precision highp float;

// Signed-distance glyphs: texel value 128 is the outline, higher is inside; the stored distance
// reaches uSpread atlas texels either way. Edges are anti-aliased over one screen pixel whatever
// the scale, measured from how far the atlas coordinate moves per pixel.
uniform sampler2D uAtlas;
uniform float uSpread;

in vec4 vColor;
in vec2 vUv;
in vec2 vUnderlayUv;
in vec4 vOutline;
in vec4 vUnderlay;
in vec4 vParams;
in vec4 vRect;
out vec4 fragColor;

// Signed distance to the outline in atlas texels, positive inside. Lookups stay inside the
// glyph's own rectangle so a grown quad never reads a neighbour. The atlas has one level, so an
// explicit level keeps lookups defined inside the underlay's branch.
float Distance(vec2 uv) {
    float v = textureLod(uAtlas, clamp(uv, vRect.xy, vRect.zw), 0.0).r;
    return (v * 255.0 - 128.0) / 128.0 * uSpread;
}

float Coverage(float inside, float texelsPerPixel) {
    return clamp(inside / texelsPerPixel + 0.5, 0.0, 1.0);
}

void main() {
    vec2 texel = vUv * vec2(textureSize(uAtlas, 0));
    vec2 dx = dFdx(texel);
    vec2 dy = dFdy(texel);
    float texelsPerPixel = max(sqrt(0.5 * (dot(dx, dx) + dot(dy, dy))), 1e-4);

    float edge = -vParams.x * 0.5 * uSpread;
    float halfOutline = vParams.y * 0.5 * uSpread;
    float d = Distance(vUv);
    float face = Coverage(d - edge - halfOutline, texelsPerPixel);
    float outer = Coverage(d - edge + halfOutline, texelsPerPixel);

    vec4 faceColor = vec4(vColor.rgb * vColor.a, vColor.a);
    vec4 outlineColor = vec4(vOutline.rgb * vOutline.a, vOutline.a);
    // The outline is the band between the outer and the inner edge; the face fills the rest.
    vec4 color = faceColor * face + outlineColor * max(outer - face, 0.0);

    if (vUnderlay.a > 0.0) {
        float grown = edge - halfOutline - vParams.z * 0.5 * uSpread;
        float soft = vParams.w * uSpread + texelsPerPixel;
        float under = clamp((Distance(vUnderlayUv) - grown) / soft + 0.5, 0.0, 1.0);
        vec4 underlayColor = vec4(vUnderlay.rgb * vUnderlay.a, vUnderlay.a) * under;
        color += underlayColor * (1.0 - color.a);
    }
    fragColor = color;
}
