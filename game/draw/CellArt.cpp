/*
 * Adds a cell's body, armour plates and fill pips to a VectorMesh. Orb derives one breath value
 * from the time and lets it drive halo, size, liquid and shell glow, so they swell together; it
 * returns the radius it drew, on which the armour of Shell can be placed. Nothing about a cell is
 * kept between calls: what moves follows from the time, phase and tide passed in.
 */
#include "game/draw/CellArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Cfg.h"
#include "game/draw/CellAtlas.h"
#include "game/draw/Theme.h"
#include "game/draw/VectorMesh.h"

namespace Ovalisk::Game {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float TwoPi = 2 * Pi;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Tiers outside 0 to 2 use the nearest valid entry, so the per-tier tables are not read out of
// bounds.
size_t TierIndex(int tier) {
    return static_cast<size_t>(std::clamp(tier, 0, 2));
}

// Clamped first, because converting a float outside the target's range is undefined. The fraction
// is cut off, not rounded.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

}  // namespace

// Room reserved up front spares the early calls from reallocating; longer lists still grow.
CellArt::Scratch::Scratch() {
    _cs.reserve(256);
    _rp.reserve(32);
    _rw.reserve(32);
    _rc.reserve(32);
}

CellArt::Scratch& CellArt::Lists() {
    static Scratch scratch;
    return scratch;
}

float CellArt::Wave(float t, float phase, int tier, float lag) {
    return 0.5f - 0.5f * std::cos(TwoPi * (t + phase - lag) / BreathPeriod[TierIndex(tier)]);
}

float CellArt::Orb(VectorMesh& m, float x, float y, float radius, int tier, std::string_view key,
                   uint32_t col, const Tide* tide, uint32_t tideCol, bool neutral, int mini, float t,
                   float phase, float squash, float u, float dim) {
    float w = Wave(t, phase, tier, 0);
    uint32_t lit = Theme::Mul(col, dim, 1);
    uint32_t halo = Theme::A(lit, (neutral ? 0.07f : 0.2f) * (0.55f + 0.45f * w));
    float breathMax = BreathMax[TierIndex(tier)];
    // For radius 100 and squash 1, tier 0 breathes between 97 and 105; a mini cell between 77.6
    // and 84.
    float r = (mini != 0 ? MiniK : 1.0f) * radius * squash * (0.97f + (breathMax - 0.97f) * Clamp01(w));
    m.Halo(x, y, 1.62f * r, halo, 0.42f, 0);
    float rn = TideK * r;
    if (tide != nullptr) {
        tide->Draw(m, x, y, rn, Theme::Mul(tideCol, dim, 1), lit, neutral, w, u);
    } else {
        CoreBg(m, x, y, rn, lit, neutral);
    }
    // `mini` counts from 1 because 0 means a normal cell; the atlas index counts from 0.
    Platform::Vec4 rect = mini != 0 ? CellAtlas::Mini(mini - 1) : CellAtlas::Shell(key, tier);
    uint8_t d = Byte(dim * 255.0f);
    // The shell glows with the breath; a neutral shell stays quiet.
    float hdr = neutral ? 0.02f : 0.08f + 0.22f * w;
    m.Sprite(x, y, CellAtlas::ShellHalf(r), 1, 0, rect, PackRgba(d, d, d, 255), hdr);
    return r;
}

void CellArt::CoreBg(VectorMesh& m, float x, float y, float rn, uint32_t col, bool neutral) {
    if (neutral) {
        m.Disc(x, y, rn, Theme::A(col, 0.06f), Theme::A(col, 0.08f), 0.5f, Theme::A(col, 0.18f), 0);
        return;
    }
    uint32_t c0 = Theme::Mul(col, 0.22f, 1);
    m.Disc(x, y, rn, c0, c0, 0.4f, Theme::Mul(col, 0.122f, 1), 0);
}

void CellArt::Shell(VectorMesh& m, float x, float y, float r, uint32_t col, float t, float phase, float u,
                    float alpha) {
    float theta = std::fmod(0.55f * t + phase, TwoPi);
    // fmod keeps the sign of its first argument, so a negative phase can leave a negative angle.
    if (theta < 0) theta += TwoPi;
    float a = r + 6.5f * u;
    uint32_t glow = Theme::A(col, 0.35f * alpha);
    uint32_t plate = Theme::A(Theme::Mul(col, 0.42f, 1), 0.95f * alpha);
    uint32_t edge = Theme::A(col, 0.95f * alpha);
    uint32_t shadow = Theme::A(Theme::Background, 0.5f * alpha);
    for (int i = 0; i < 6; ++i) {
        float b = static_cast<float>(i) * Pi / 3;
        float a0 = b - 0.3f;
        float a1 = b + 0.3f;
        m.Arc(x, y, a, 6 * u, a0, a1, glow, 0, 5 * u);
        m.Arc(x, y, a, 6 * u, a0, a1, plate, 0, 0);
        m.Arc(x, y, a + 1.6f * u, 1.4f * u, a0 + 0.06f, a1 - 0.06f, edge, 0.3f, 0);
        m.Arc(x, y, a - 2 * u, u, a0 + 0.1f, a1 - 0.1f, shadow, 0, 0);
        // The shortest signed turn, so the glint passes smoothly over the seam at a full circle:
        // 6.2 against plate 0 gives about -0.08, not 6.2.
        float off = std::remainder(theta - b, TwoPi);
        // Fades to nothing 0.5 rad from a plate's centre. Centres lie about 1.05 rad apart, so two
        // plates are not lit at once.
        float h = Clamp01(1 - 2 * std::fabs(off));
        if (h > 0) {
            m.Arc(x, y, a + 1.6f * u, 1.6f * u, a0 + 0.06f, a1 - 0.06f,
                  Theme::A(Theme::White, 0.8f * h * h * alpha), 1.2f, 0);
        }
    }
}

void CellArt::Pips(VectorMesh& m, float x, float y, int tier, float energy, float u, float alpha,
                   float capOverride) {
    size_t ti = TierIndex(tier);
    float cap = capOverride > 0 ? capOverride : 50.0f * static_cast<float>(ti + 1);
    float floor = capOverride > 0 ? 0.0f : Core::Cfg::Tiers[ti].Min;
    // With capOverride 40 the floor is 0: one pip lights at 20, both from 39.5. The half unit lets
    // a nearly full cell show as full.
    int lit = energy >= cap - 0.5f ? 2 : energy >= (cap + floor) / 2 ? 1 : 0;
    float w = (2.0f * static_cast<float>(ti) + 10) * u;
    float h = (static_cast<float>(ti) + 5) * u;
    uint32_t on = PackRgba(0xC9, 0xD3, 0xDE, Byte(alpha * 255));
    uint32_t off = PackRgba(0x05, 0x09, 0x14, Byte(alpha * 128));
    for (int k = 0; k < 2; ++k) {
        // Places the pips evenly about x with a gap of 4u: tier 0 pips are 10u wide and sit at -7u
        // and +7u.
        float cx = x + (4 * u + w) * (static_cast<float>(k) - 0.5f);
        m.RoundRect(cx, y, w, h, h / 2, k < lit ? on : off, 0, 0);
    }
}

}  // namespace Ovalisk::Game
