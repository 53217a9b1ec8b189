#version 300 es
// Signed-distance evaluation of the vector shapes. u0 = (local x, local y, type, hdr),
// u1 = shape parameters, u2..u4 = gradient, liquid or sprite extras (see game/draw/VectorMesh.h).
precision highp float;

in vec4 vColor;
in vec4 vU0;
in vec4 vU1;
in vec4 vU2;
in vec4 vU3;
in vec4 vU4;

uniform sampler2D _CellAtlas;

out vec4 fragColor;

// Every quad reaches 2 units beyond its shape's hard edge, so the edge ramp (one screen pixel
// wide) is capped at 2 units and never cut off by the quad border, even far zoomed out.
const float MaxRamp = 2.0;
// A glow reaches exactly zero at 3.2 sigma, where its quad ends.
const float GlowReach = 3.2;

// px: the size of one screen pixel in local units, taken once in uniform control flow.
float EdgeCoverage(float d, float px) {
    return clamp(0.5 - d / px, 0.0, 1.0);
}

float GlowCoverage(float d, float sigma) {
    if (sigma <= 0.0) return 0.0;
    float x = max(d, 0.0) / sigma;
    float tail = exp(-0.5 * GlowReach * GlowReach);
    return clamp((exp(-0.5 * x * x) - tail) / (1.0 - tail), 0.0, 1.0);
}

float Coverage(float d, float sigma, float px) {
    return max(EdgeCoverage(d, px), GlowCoverage(d, sigma));
}

// Three-stop radial gradient: centre at t = 0, middle at t = mid, rim at t = 1. The shape
// exponent bends each leg: 1 runs straight; larger values leave a stop sooner and ease softly
// into the next one (a halo thins out early and dies away gently at its rim).
vec4 Radial(float t, vec4 c0, vec4 c1, vec4 c2, float mid, float shape) {
    t = clamp(t, 0.0, 1.0);
    float e = max(shape, 0.01);
    if (t <= mid && mid > 0.0) {
        float s = 1.0 - pow(1.0 - t / mid, e);
        return mix(c0, c1, s);
    }
    float s = 1.0 - pow(1.0 - clamp((t - mid) / max(1.0 - mid, 1e-5), 0.0, 1.0), e);
    return mix(c1, c2, s);
}

float RoundRectDistance(vec2 p, vec2 half_, float rad) {
    vec2 q = abs(p) - half_ + rad;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - rad;
}

// Annulus of radius r and half width hw cut square to the directions within halfSpan of +y.
float ArcDistance(vec2 p, float r, float hw, float halfSpan) {
    float ring = abs(length(p) - r) - hw;
    vec2 q = vec2(abs(p.x), p.y);
    vec2 edgeDir = vec2(sin(halfSpan), cos(halfSpan));
    float side = edgeDir.y * q.x - edgeDir.x * q.y;
    float toEdge = length(q - edgeDir * max(dot(q, edgeDir), 0.0));
    return max(ring, side > 0.0 ? toEdge : -toEdge);
}

float TideSurface(float x, float level, float amp, float phase, float k, float tilt) {
    return level + tilt * x +
           amp * (0.86 * sin(k * x + phase) + 0.14 * sin(2.17 * k * x - 1.63 * phase + 1.7));
}

vec4 Tide(vec2 p, float px) {
    float r = vU1.x;
    float rim = vU1.w;
    float surface = TideSurface(p.x, vU1.y, vU1.z, vU3.x, vU3.y, vU3.z);
    float depth = surface - p.y;
    float cover = EdgeCoverage(length(p) - r, px) * EdgeCoverage(-depth, px);
    vec4 c = vColor;
    if (vU3.w < 0.5) {
        float deepness = clamp(depth / max(surface + r, 1e-3), 0.0, 1.0);
        c = mix(vColor, vU2, deepness);
        float band = rim > 0.0 ? 1.0 - smoothstep(0.0, rim, depth) : 0.0;
        c.rgb = mix(c.rgb, min(vColor.rgb * 1.35 + 0.12, vec3(1.0)), 0.65 * band);
    }
    return vec4(c.rgb, c.a * cover);
}

// The atlas rectangle is (x, y, w, h) from the image's top-left; the texture keeps the image's
// top row at v = 0, so the sprite's top (st.y = 1) reads the rectangle's top edge.
vec4 Sprite(vec2 p) {
    vec2 st = clamp((p - vU2.xy) * vU2.zw, 0.0, 1.0);
    vec2 uv = vU1.xy + vec2(st.x, 1.0 - st.y) * vU1.zw;
    return texture(_CellAtlas, uv) * vColor;
}

vec4 Shape(float px, float stripPx) {
    vec2 p = vU0.xy;
    int type = int(floor(vU0.z + 0.5));
    float len = length(p);
    if (type == 0) {
        vec4 c = vU4.y > 0.5 ? Radial(len / max(vU1.x, 1e-5), vU2, vU3, vColor, vU4.x, vU4.z) : vColor;
        return vec4(c.rgb, c.a * Coverage(len - vU1.x, vU1.w, px));
    }
    if (type == 1) return vec4(vColor.rgb, vColor.a * Coverage(abs(len - vU1.x) - vU1.y, vU1.w, px));
    if (type == 2) {
        vec2 q = p - vec2(clamp(p.x, 0.0, vU1.x), 0.0);
        return vec4(vColor.rgb, vColor.a * Coverage(length(q) - vU1.y, vU1.w, px));
    }
    if (type == 3) {
        float d = ArcDistance(p, vU1.x, vU1.y, vU1.z);
        return vec4(vColor.rgb, vColor.a * Coverage(d, vU1.w, px));
    }
    if (type == 4) {
        float d = RoundRectDistance(p, vU1.xy, vU1.z);
        return vec4(vColor.rgb, vColor.a * Coverage(d, vU1.w, px));
    }
    if (type == 5) return vec4(vColor.rgb, vColor.a * Coverage(abs(p.y) * vU1.x - vU1.y, vU1.w, stripPx));
    if (type == 7) return Tide(p, px);
    if (type == 8) return Sprite(p);
    return vColor;
}

void main() {
    vec2 fw = fwidth(vU0.xy);
    float px = clamp(max(fw.x, fw.y), 1e-4, MaxRamp);
    // A strip's local y runs from -1 to 1 across the band, scaled by its half extent u1.x.
    float stripPx = clamp(fw.y * vU1.x, 1e-4, MaxRamp);
    vec4 c = Shape(px, stripPx);
    // hdr lifts the colour past white so that the bloom threshold of 1 catches it; 0 keeps it.
    fragColor = vec4(c.rgb * (1.0 + max(vU0.w, 0.0)), c.a);
}
