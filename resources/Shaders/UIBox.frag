#version 300 es
precision highp float;

in vec4 vColor;
in vec4 vU0;
in vec4 vU1;
in vec4 vU2;
in vec4 vU3;
in vec4 vU4;

// The gradient ramp (256 x 1), the blurred snapshot of a backdrop, or plain white.
uniform sampler2D uMainTex;
// The size of the target being drawn, in pixels, for backdrop lookups by screen position.
uniform vec2 uViewport;

out vec4 fragColor;

// Corner radii in the document's order: top-left, top-right, bottom-right, bottom-left (y up).
float CornerRadius(vec2 p, vec4 rad) {
    if (p.x >= 0.0) return p.y >= 0.0 ? rad.y : rad.z;
    return p.y >= 0.0 ? rad.x : rad.w;
}

float RoundRectDistance(vec2 p, vec2 halfSize, vec4 rad) {
    float r = min(CornerRadius(p, rad), min(halfSize.x, halfSize.y));
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

float EllipseDistance(vec2 p, vec2 halfSize) {
    vec2 b = max(halfSize, vec2(1e-3));
    float k0 = length(p / b);
    float k1 = length(p / (b * b));
    return k1 > 1e-6 ? k0 * (k0 - 1.0) / k1 : -min(b.x, b.y);
}

float ShapeDistance(vec2 p, vec2 halfSize, vec4 rad, bool ellipse) {
    return ellipse ? EllipseDistance(p, halfSize) : RoundRectDistance(p, halfSize, rad);
}

float Erf(float x) {
    float a = 0.147;
    float x2 = x * x;
    float e = sqrt(1.0 - exp(-x2 * (1.2732395 + a * x2) / (1.0 + a * x2)));
    return x < 0.0 ? -e : e;
}

// Coverage of a point at signed distance d (negative inside) of an edge softened by a Gaussian of
// standard deviation sigma; a hard edge is anti-aliased over one pixel.
float Coverage(float d, float sigma, float px) {
    float s = max(sigma, 0.5 * px);
    if (sigma <= 0.0) return clamp(0.5 - d / px, 0.0, 1.0);
    return 0.5 - 0.5 * Erf(d / (s * 1.4142136));
}

vec4 RampAt(float t) {
    float u = (clamp(t, 0.0, 1.0) * 255.0 + 0.5) / 256.0;
    return texture(uMainTex, vec2(u, 0.5));
}

void main() {
    vec2 p = vU0.xy;
    vec2 b = vU0.zw;
    vec4 rad = vU1;
    int kind = int(floor(vU2.x + 0.5));
    bool ellipse = vU2.w > 0.5;
    float px = max(length(fwidth(p)) * 0.70710678, 1e-4);

    if (kind == 0) {
        float d = ShapeDistance(p, b, rad, ellipse);
        int gradType = int(floor(vU3.x + 0.5));
        vec4 tex;
        if (gradType == 1) {
            tex = RampAt(0.5 + dot(p, vU3.yz) / max(vU3.w, 1e-4));
        } else if (gradType == 2) {
            tex = RampAt(length((p - vU3.yz) / max(vU4.xy, vec2(1e-4))));
        } else {
            tex = texture(uMainTex, vec2(0.5));
        }
        vec4 c = clamp(vColor * tex, 0.0, 1.0);
        fragColor = vec4(c.rgb, c.a * Coverage(d, vU2.y, px));
    } else if (kind == 1) {
        float d = ShapeDistance(p, b, rad, ellipse);
        float band = abs(d - vU2.y) - vU2.z;
        fragColor = vec4(vColor.rgb, vColor.a * Coverage(band, 0.0, px));
    } else if (kind == 2 || kind == 3) {
        float spread = vU2.z;
        vec2 q = p - vU4.zw;
        vec2 grownHalf = max(b + spread, vec2(0.0));
        vec4 grownRad = max(rad + spread, vec4(0.0));
        float d = ShapeDistance(q, grownHalf, grownRad, ellipse);
        float a = Coverage(d, vU2.y, px);
        if (kind == 2) {
            // A box shadow lies only outside the box itself, so a translucent box does not show
            // its own shadow through it.
            a *= 1.0 - Coverage(ShapeDistance(p, b, rad, ellipse), 0.0, px);
        }
        fragColor = vec4(vColor.rgb, vColor.a * a);
    } else if (kind == 4) {
        float d = ShapeDistance(p, b, rad, ellipse);
        vec2 uv = gl_FragCoord.xy / max(uViewport, vec2(1.0));
        if (vU2.y > 0.5) uv.y = 1.0 - uv.y;
        vec4 c = texture(uMainTex, uv) * vColor;
        fragColor = vec4(c.rgb, c.a * Coverage(d, 0.0, px));
    } else {
        fragColor = vec4(0.0);
    }
}
