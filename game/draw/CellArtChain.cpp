/*
 * Places sprites and ribbons along polylines described by their points and the running length at
 * each point. FlowPath measures a path and hands it to ScaleChain, which walks the lengths and
 * emits a sprite per scale; Shimmer samples such a path through PointOn and emits a single ribbon.
 * FlowPath and Shimmer build their data in lists of the scratch object behind Lists(), clearing
 * them first, so nothing in those lists may be relied on across calls.
 */
#include <algorithm>
#include <cmath>

#include "game/draw/CellArt.h"
#include "game/draw/CellAtlas.h"
#include "game/draw/Theme.h"
#include "game/draw/VectorMesh.h"

namespace Ovalisk::Game {

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float Smooth(float x) {
    return x * x * (3 - 2 * x);
}

float Fract(float x) {
    // Floor makes negative input wrap upward, so -0.25 gives 0.75; the pulse needs this because
    // its travel turns negative as time runs.
    return x - std::floor(x);
}

// Scales are never drawn this small: they would only flicker.
constexpr float MinScale = 0.05f;
// The pulse runs every this many scales, at this many scales per second.
constexpr float PulseEvery = 7;
constexpr float PulseSpeed = 9;

}  // namespace

void CellArt::ScaleChain(VectorMesh& m, std::span<const Vec2> path, std::span<const float> pathS, float len,
                         float flow, std::string_view key, uint32_t tint, float t, float u, bool reverse,
                         float span, const TintAt& tintAt, float pulse) {
    size_t n = std::min(path.size(), pathS.size());
    if (len < 1 || n < 2) return;
    Platform::Vec4 rect = CellAtlas::Scale(key);
    float a = ScaleGap * u;
    // A gap of zero or less would keep the loop below from ever advancing.
    if (a <= 0) return;
    float spanLen = std::max(span > 0 ? span : len, 1.0f);
    float halfUnit = CellAtlas::ScaleSpan() * 0.5f * u;
    // The remainder keeps the sign of flow, so a negative one is lifted into the first gap: with a
    // gap of 10, a flow of -3 starts at 7.
    float s = std::fmod(flow, a);
    if (s < 0) s += a;
    size_t i = 1;
    for (; s < len; s += a) {
        while (i < n - 1 && pathS[i] < s) ++i;
        // Scales taper to 72% at spanLen, grow in over the first 1.1 gaps and shrink over the end,
        // so that they do not pop as the flow wraps.
        float q = (1 - 0.28f * Clamp01(s / spanLen)) * Smooth(Clamp01(s / (1.1f * a))) *
                  Smooth(Clamp01((len - s) / (0.75f * a) + 0.15f));
        if (q < MinScale) continue;
        float travel = reverse ? s / a + PulseSpeed * t : s / a - PulseSpeed * t;
        float l = Clamp01(Fract(travel / PulseEvery));
        // The crest sits at the wrap point, so one bell covers each side of it and the bump stays
        // continuous.
        float bump = std::exp(-40 * l * l) + std::exp(-40 * (1 - l) * (1 - l));
        // Repeated points give a segment of no length; the floor keeps the division finite.
        float segment = std::max(pathS[i] - pathS[i - 1], 0.0001f);
        Vec2 d = (path[i] - path[i - 1]) * (1 / segment);
        Vec2 p = path[i - 1] + d * (s - pathS[i - 1]);
        Vec2 axis = reverse ? d * -1.0f : d;
        uint32_t c = tintAt ? tintAt(s) : tint;
        m.Sprite(p.X, p.Y, halfUnit * q * (1 + 0.06f * pulse * bump), axis.X, axis.Y, rect, c,
                 0.05f + 0.32f * pulse * bump);
    }
}

void CellArt::FlowPath(VectorMesh& m, std::span<const Vec2> path, std::string_view key, uint32_t tint,
                       float flow, float t, float u, bool reverse) {
    if (path.size() < 2) return;
    std::vector<float>& cs = Lists()._cs;
    cs.clear();
    float total = 0;
    cs.push_back(0);
    for (size_t i = 1; i < path.size(); ++i) {
        total += (path[i] - path[i - 1]).Length();
        cs.push_back(total);
    }
    ScaleChain(m, path, cs, total, flow, key, tint, t, u, reverse, -1, TintAt(), 1);
}

void CellArt::Shimmer(VectorMesh& m, std::span<const Vec2> path, std::span<const float> pathS, float s,
                      uint32_t col, float fade, float u) {
    if (fade <= 0.01f) return;
    float a = 110 * u;
    float last = pathS.empty() ? 0.0f : pathS.back();
    float lo = std::max(s - 0.55f * a, 0.0f);
    float hi = std::min(s + 0.45f * a, last);
    // This also ends the call for an empty path, whose last length counts as 0.
    if (hi - lo < 2) return;
    Scratch& l = Lists();
    l._rp.clear();
    l._rw.clear();
    l._rc.clear();
    uint32_t from = Theme::A(col, 0);
    const uint32_t to = PackRgba(255, 255, 255, 140);
    for (int i = 0; i <= 14; ++i) {
        float p = lo + (hi - lo) * static_cast<float>(i) / 14;
        // Measured from the unclipped start of the window, so a path end cuts the glow off instead
        // of squeezing it; the brightness peaks at 0.55, exactly where p equals s.
        float g = (p - (s - 0.55f * a)) / a;
        float k = Clamp01(g < 0.55f ? g / 0.55f : (1 - g) / 0.45f);
        float e = Smooth(k);
        auto mix = [e](uint8_t x, uint8_t y) {
            return static_cast<uint8_t>(static_cast<float>(x) +
                                        (static_cast<float>(y) - static_cast<float>(x)) * e);
        };
        uint8_t alpha = mix(Theme::Alpha(from), Theme::Alpha(to));
        uint32_t c =
            PackRgba(mix(Theme::R(from), Theme::R(to)), mix(Theme::G(from), Theme::G(to)),
                     mix(Theme::B(from), Theme::B(to)),
                     static_cast<uint8_t>(std::clamp(static_cast<float>(alpha) * fade, 0.0f, 255.0f)));
        l._rp.push_back(PointOn(path, pathS, p));
        l._rw.push_back(1.5f * u + 8 * u * std::sqrt(Clamp01(1 - (2 * g - 1) * (2 * g - 1))));
        l._rc.push_back(c);
    }
    m.Ribbon(l._rp, l._rw, l._rc, 1.5f * u, 0.6f);
}

CellArt::Vec2 CellArt::PointOn(std::span<const Vec2> path, std::span<const float> pathS, float s) {
    size_t n = std::min(path.size(), pathS.size());
    if (path.empty()) return {};
    // Lengths before the start answer the first point, and those past the end fall through to the
    // last.
    if (s <= 0 || n <= 1) return path[0];
    for (size_t i = 1; i < n; ++i) {
        if (s <= pathS[i]) {
            float f = Clamp01((s - pathS[i - 1]) / std::max(pathS[i] - pathS[i - 1], 0.0001f));
            return path[i - 1] + (path[i] - path[i - 1]) * f;
        }
    }
    return path[n - 1];
}

}  // namespace Ovalisk::Game
