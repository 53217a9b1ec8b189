/*
 * Simulates and draws the liquid in a round cell, in units of the cell's radius until Draw scales
 * them. Step advances the damped springs of level and tilt, the fading slosh and the bubbles; Kick
 * only adds impulses, which later Steps play out. Draw changes none of this state.
 */
#include <algorithm>
#include <cmath>

#include "game/draw/CellArt.h"
#include "game/draw/Theme.h"
#include "game/draw/VectorMesh.h"

namespace Ovalisk::Game {

namespace {

// Frames longer than this are simulated as this long, so a hitch cannot blow the spring up.
constexpr float MaxStep = 0.05f;
// A handful of bubbles at once is the usual; beyond that the list grows once and stays.
constexpr size_t BubbleRoom = 8;
constexpr float PopTime = 0.25f;

}  // namespace

Core::Rng& CellArt::Tide::SharedRng() {
    // All tides draw from this one sequence, so a tide's bubbles depend on the order in which
    // tides are stepped.
    static Core::Rng rng(5);
    return rng;
}

CellArt::Tide::Tide(float seed) : _phase(3.1f * seed) {
    _bubbles.reserve(BubbleRoom);
}

void CellArt::Tide::Step(float dt, float target, float growth) {
    float h = std::min(dt, MaxStep);
    // A negative level means not yet set: the first step starts at the target instead of rising to
    // it.
    if (Level < 0) Level = target;
    // The damping of 10 is below the critical 16.7 for a stiffness of 70, so the level overshoots
    // slightly before it settles.
    _vel += h * ((target - Level) * 70 - 10 * _vel);
    Level += h * _vel;
    _slosh *= std::exp(-2.6f * h);
    _tiltVel += h * (-38 * _tilt - 3.2f * _tiltVel);
    _phase += h * (1.9f + 5 * _slosh);
    _tilt += h * _tiltVel;

    // Fractions of a bubble add up across frames: a growth of 2 gives 1.1 bubbles per second, and
    // shrinking gives none.
    _bubbleAcc += h * std::clamp(0.55f * growth, 0.0f, 2.2f);
    Core::Rng& rng = SharedRng();
    while (_bubbleAcc >= 1) {
        _bubbleAcc -= 1;
        Bubble b;
        b.X = 1.2f * static_cast<float>(rng.NextDouble()) - 0.6f;
        b.Y = -0.85f;
        b.R = 0.045f + 0.05f * static_cast<float>(rng.NextDouble());
        b.Speed = 0.45f + 0.35f * static_cast<float>(rng.NextDouble());
        b.Wobble = 6.28f * static_cast<float>(rng.NextDouble());
        _bubbles.push_back(b);
    }

    // Walking backwards lets an erase shift only bubbles already handled.
    for (size_t i = _bubbles.size(); i-- > 0;) {
        Bubble& b = _bubbles[i];
        if (b.Pop) {
            b.PopT += h;
            if (b.PopT > PopTime) _bubbles.erase(_bubbles.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        b.Y += h * b.Speed;
        b.Wobble += 5 * h;
        if (b.Y >= Surface(b.X) - b.R) b.Pop = true;
    }
}

void CellArt::Tide::Kick(float strength, float side) {
    _tiltVel += 0.9f * strength * side;
    _vel += 0.35f * strength;
    _slosh = std::min(_slosh + strength, 1.6f);
}

float CellArt::Tide::Surface(float x) const {
    // Level 0 maps to -1 and level 1 to 1.06, just past the rim. The wave weights add up to 1,
    // which keeps the ripple within Amp().
    return 2.06f * Level - 1 + _tilt * x +
           Amp() * (0.86f * std::sin(WaveK * x + _phase) +
                    0.14f * std::sin(WaveK * 2.17f * x - 1.63f * _phase + 1.7f));
}

void CellArt::Tide::Draw(VectorMesh& m, float x, float y, float rn, uint32_t tide, uint32_t coreCol,
                         bool neutralCore, float breath, float u) const {
    CellArt::CoreBg(m, x, y, rn, coreCol, neutralCore);
    if (Level <= 0.004f) return;
    float amp = Amp() * rn;
    float f = (0.04f * (breath - 0.5f) + 2.06f * Level - 1) * rn;
    float k = WaveK / rn;
    m.Tide(x, y, rn, 0.06f * rn + f, 0.9f * amp, _phase + 2.4f, k, 0.8f * _tilt, Theme::A(tide, 0.4f), tide,
           0, true, 0);
    m.Tide(x, y, rn, f, amp, _phase, k, _tilt, tide, Theme::Mul(tide, 0.8f, 1),
           std::max(0.08f * (f + rn), 1.4f * u), false, 0);
    for (const Bubble& b : _bubbles) {
        if (b.Y * rn > f + amp) continue;
        float cx = x + b.X * rn + 0.04f * rn * std::sin(b.Wobble);
        float cy = y + b.Y * rn;
        if (!b.Pop) {
            m.Circle(cx, cy, b.R * rn, Theme::A(Theme::White, 0.14f), 0);
            m.Ring(cx, cy, b.R * rn, 0.9f * u, Theme::A(Theme::White, 0.5f), 0);
        } else {
            // Over PopTime the ring grows to 2.4 times its radius while its alpha reaches 0, so
            // the factor 4 must change together with PopTime.
            m.Ring(cx, cy, b.R * rn * (1 + 5.6f * b.PopT), 0.8f * u,
                   Theme::A(Theme::White, 0.55f * (1 - 4 * b.PopT)), 0);
        }
    }
}

}  // namespace Ovalisk::Game
