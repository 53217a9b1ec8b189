#include "ShellPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Ovalisk::Atlas {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
const Rgb White{1, 1, 1};
const Rgb Shadow{0.02f, 0.035f, 0.08f};

// A small deterministic generator for placing organelles (the picture must not change between runs).
class Hash {
public:
    explicit Hash(uint32_t seed) : _s(seed * 2654435761u + 0x9E3779B9u) {}
    float Next() {
        _s ^= _s << 13;
        _s ^= _s >> 17;
        _s ^= _s << 5;
        return static_cast<float>(_s >> 8) / 16777216.0f;
    }

private:
    uint32_t _s;
};

float Sq(float v) {
    return v * v;
}

// Cosine-shaped window of half width `half` around angle `centre`.
float AngleWindow(float phi, float centre, float half) {
    float d = std::remainder(phi - centre, 2 * Pi);
    return std::fabs(d) >= half ? 0.0f : 0.5f + 0.5f * std::cos(Pi * d / half);
}

}  // namespace

ShellPainter::ShellPainter(const ShellStyle& style, int size)
    : _style(style), _radius(Ring * static_cast<float>(size)), _extent(static_cast<float>(size) / 2) {
    Hash h(style.Seed);
    float na = Pi * 2 * h.Next();
    _nucleus = {0.22f * _radius * std::cos(na), 0.22f * _radius * std::sin(na),
                (0.2f + 0.06f * h.Next()) * _radius};
    int count = style.Mini != 0 ? 4 : 6 + style.Tier * 2;
    for (int i = 0; i < count; ++i) {
        float a = Pi * 2 * h.Next();
        float d = (0.3f + 0.42f * h.Next()) * _radius;
        _vesicles.push_back({d * std::cos(a), d * std::sin(a), (0.035f + 0.04f * h.Next()) * _radius});
    }
    if (style.Pearl) {
        for (int i = 0; i < 16; ++i) {
            float a = Pi * 2 * h.Next();
            float d = std::sqrt(h.Next()) * 0.8f * _radius;
            _sparkles.push_back({d * std::cos(a), d * std::sin(a), 0.6f + 0.9f * h.Next()});
        }
    }
}

float ShellPainter::RimBand() const {
    if (_style.Mini != 0) return 0.06f;
    static constexpr float Band[3] = {0.05f, 0.066f, 0.084f};
    return Band[std::clamp(_style.Tier, 0, 2)];
}

Rgb ShellPainter::RimColor(float phi) const {
    if (!_style.Pearl) return _style.Color;
    // Mother-of-pearl: a pale hue that turns slowly round the rim.
    return Hsv(phi / (2 * Pi) + 0.58f, 0.2f, 1.0f);
}

void ShellPainter::Body(Px& px, float rho, float x, float y) const {
    // Membrane seen edge-on is denser: the body is clear in the middle and thickens towards the rim.
    float inside = Edge((rho - 1) * _radius);
    float fresnel = 0.08f + 0.46f * std::pow(Clamp01(rho), 5.0f);
    // A faint cytoplasm mottle so the body is not a flat film.
    float mottle = 0.5f + 0.25f * std::sin(0.11f * x + 0.7f * std::sin(0.07f * y)) +
                   0.25f * std::sin(0.09f * y - 0.6f * std::sin(0.13f * x));
    Rgb c = Mix(_style.Color * 0.8f, Mix(_style.Color, White, 0.25f), Clamp01(rho));
    Over(px, c, inside * (fresnel + 0.035f * mottle));
}

void ShellPainter::Organelles(Px& px, float x, float y) const {
    Rgb light = Mix(_style.Color, White, 0.35f);
    float dn = std::hypot(x - _nucleus.X, y - _nucleus.Y) - _nucleus.R;
    Over(px, _style.Color * 0.9f, 0.1f * Edge(dn));
    Over(px, light, 0.13f * Edge(std::fabs(dn) - 0.9f));
    // The nucleolus.
    float dc = std::hypot(x - _nucleus.X - 0.25f * _nucleus.R, y - _nucleus.Y - 0.15f * _nucleus.R) -
               0.32f * _nucleus.R;
    Over(px, light, 0.14f * Edge(dc));
    for (const Blob& b : _vesicles) {
        float d = std::hypot(x - b.X, y - b.Y) - b.R;
        Over(px, light, 0.1f * Edge(d));
        Over(px, light, 0.26f * Edge(std::fabs(d) - 0.6f));
        float dh = std::hypot(x - b.X + 0.35f * b.R, y - b.Y - 0.35f * b.R) - 0.3f * b.R;
        Over(px, White, 0.35f * Edge(dh));
    }
    for (const Blob& s : _sparkles) {
        float dx = x - s.X, dy = y - s.Y;
        float core = std::exp(-(dx * dx + dy * dy) / Sq(s.R));
        float cross = std::exp(-Sq(dx) / 0.4f) * std::exp(-std::fabs(dy) / (2.5f * s.R)) +
                      std::exp(-Sq(dy) / 0.4f) * std::exp(-std::fabs(dx) / (2.5f * s.R));
        Over(px, White, 0.85f * core + 0.45f * cross);
    }
}

void ShellPainter::Rim(Px& px, float rho, float phi) const {
    float bw = RimBand();
    float v = (rho - 1) / bw;  // -1 inner edge .. +1 outer edge
    // A shadow line just inside the membrane gives it depth.
    float shadowD = std::fabs(rho - (1 - bw - 0.025f)) * _radius - 0.02f * _radius;
    Over(px, Shadow, 0.3f * Edge(shadowD));

    float cover = Edge((std::fabs(rho - 1) - bw) * _radius);
    if (cover <= 0) return;
    // Lit from the upper left.
    float lit = 0.5f + 0.5f * std::cos(phi - 0.75f * Pi);
    Rgb base = RimColor(phi);
    float profile = 1 - v * v;
    Rgb c = Mix(base * 0.55f, Mix(base, White, 0.2f), Clamp01(0.35f + 0.65f * profile));
    c = c * (0.78f + 0.38f * lit);
    int ridges = _style.Mini != 0 ? 0 : (_style.Tier == 0 ? 0 : (_style.Tier == 1 ? 12 : 20));
    if (ridges > 0) {
        float groove = std::pow(0.5f + 0.5f * std::cos(static_cast<float>(ridges) * phi), 6.0f);
        c = c * (1 - 0.4f * groove * profile);
    }
    if (_style.Tier == 2 && _style.Mini == 0) {
        // A fine inner seam along the thick rim.
        float seam = Edge(std::fabs(v + 0.35f) * bw * _radius - 0.6f);
        c = Mix(c, Mix(base, White, 0.5f), 0.55f * seam);
    }
    Over(px, c, 0.96f * cover);
}

void ShellPainter::Knobs(Px& px, float x, float y, float rho, float phi) const {
    float bw = RimBand();
    int count = 0;
    float size = 0;
    if (_style.Mini == 1) {
        count = 9, size = 0.03f;
    } else if (_style.Mini == 0 && _style.Tier > 0) {
        count = _style.Tier == 1 ? 10 : 14, size = _style.Tier == 1 ? 0.03f : 0.036f;
    }
    if (count > 0) {
        float step = 2 * Pi / static_cast<float>(count);
        float k = std::round(phi / step);
        float a = k * step;
        float kr = (1 + bw + size * 0.6f) * _radius;
        float d = std::hypot(x - kr * std::cos(a), y - kr * std::sin(a)) - size * _radius;
        float lit = 0.5f + 0.5f * std::cos(a - 0.75f * Pi);
        Rgb base = RimColor(a);
        Over(px, Mix(base * 0.7f, Mix(base, White, 0.3f), lit), 0.92f * Edge(d));
    }
    if (_style.Tier == 2 && _style.Mini == 0) {
        // An outer beaded ring: the most ornate shell.
        float ringR = 1.2f;
        Rgb base = RimColor(phi);
        Over(px, base, 0.4f * Edge(std::fabs(rho - ringR) * _radius - 0.9f));
        float step = 2 * Pi / 28;
        float a = std::round(phi / step) * step;
        float d = std::hypot(x - ringR * _radius * std::cos(a), y - ringR * _radius * std::sin(a)) - 1.9f;
        Over(px, Mix(base, White, 0.4f), 0.85f * Edge(d));
    }
}

void ShellPainter::Highlights(Px& px, float rho, float phi, float x, float y) const {
    // The big soft gloss of a wet, round body, upper left.
    float cx = -0.36f * _radius, cy = 0.4f * _radius;
    float c45 = std::cos(Pi / 4), s45 = std::sin(Pi / 4);
    float lx = (x - cx) * c45 - (y - cy) * s45;
    float ly = (x - cx) * s45 + (y - cy) * c45;
    float e = std::sqrt(Sq(lx / (0.17f * _radius)) + Sq(ly / (0.32f * _radius)));
    Over(px, White, 0.42f * Sq(1 - SmoothStep(0.0f, 1.0f, e)));
    // A small sharp glint inside the gloss.
    float g = std::hypot(x - (-0.44f * _radius), y - 0.5f * _radius) - 0.05f * _radius;
    Over(px, White, 0.7f * Edge(g / 1.5f));
    // Light caught along the rim, strongest at the upper left, faint at the lower right.
    float bw = RimBand();
    float band = Clamp01(1 - Sq((rho - 1 + 0.2f * bw) / (0.55f * bw)));
    Over(px, White, 0.6f * band * AngleWindow(phi, 0.75f * Pi, 0.9f));
    float inner = Clamp01(1 - Sq((rho - 0.9f) / 0.04f));
    Over(px, White, 0.16f * inner * AngleWindow(phi, -0.25f * Pi, 0.8f));
}

Px ShellPainter::Shade(float x, float y) const {
    Px px;
    float d = std::hypot(x, y);
    float phi = std::atan2(y, x);
    // The small lobed look bulges the membrane six times round.
    float lobe = _style.Mini == 2 ? 1 + 0.045f * std::sin(6 * phi) : 1.0f;
    float rho = d / (_radius * lobe);
    // Outer glow, fading to nothing before the image's edge.
    float fade = 1 - SmoothStep(_extent - 10, _extent - 2, d);
    float glow = rho > 1 ? std::exp(-Sq((rho - 1) / 0.13f)) : 1.0f;
    Over(px, Mix(_style.Pearl ? Rgb{0.8f, 0.85f, 1} : _style.Color, White, 0.1f), 0.3f * glow * fade);
    Body(px, rho, x, y);
    if (rho < 0.86f) Organelles(px, x, y);
    Rim(px, rho, phi);
    Knobs(px, x, y, rho, phi);
    Highlights(px, rho, phi, x, y);
    px.R *= fade, px.G *= fade, px.B *= fade, px.A *= fade;
    return px;
}

}  // namespace Ovalisk::Atlas
