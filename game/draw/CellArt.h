#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "core/Rng.h"
#include "platform/Vector.h"

namespace Ovalisk::Game {

class VectorMesh;

// How cells and tentacles look: a cell is a halo, a liquid core that sloshes (Tide), the shell
// sprite from the cell atlas, armour plates when capped and two fill pips; a tentacle is a chain
// of scale sprites marching towards its tip with a pulse and a travelling shimmer. Every routine
// draws into a VectorMesh in the caller's drawing units; u is the caller's unit of detail (the
// match view passes its drawing scale). Colours are RGBA8 (r in the lowest byte).
class CellArt {
public:
    using Vec2 = Platform::Vec2;
    // Colour of a tentacle's scales at a distance along it.
    using TintAt = std::function<uint32_t(float)>;

    // Radius of the liquid core relative to the drawn cell.
    static constexpr float TideK = 0.93f;
    // Size of a small neutral cell relative to a normal one.
    static constexpr float MiniK = 0.8f;
    // Spacing of the scales along a chain, in units of u.
    static constexpr float ScaleGap = 21;
    // Breathing by tier: larger cells breathe slower and a little less.
    static constexpr std::array<float, 3> BreathPeriod{1.6f, 2.0f, 2.4f};
    static constexpr std::array<float, 3> BreathMax{1.05f, 1.05f, 1.04f};

    // The liquid of one cell's core: a damped spring towards the fill level, a tilting, sloshing
    // surface and bubbles that rise while the cell grows and burst at the surface.
    class Tide {
    public:
        // Wave number of the surface across the core radius.
        static constexpr float WaveK = 3.8f;

        struct Bubble {
            float X = 0;       // core radii from the centre
            float Y = 0;       // height, core radii
            float R = 0;       // radius, core radii
            float Speed = 0;   // core radii per second
            float Wobble = 0;  // phase of the sideways wobble
            bool Pop = false;  // bursting
            float PopT = 0;    // seconds since the burst began
        };

        explicit Tide(float seed);

        // Advances by dt (at most 0.05 s) towards the fill level `target` (0..1); growth (energy
        // per second) breeds bubbles. The first step starts the liquid at the target.
        void Step(float dt, float target, float growth);
        // A blow: tilts the surface towards `side` (-1, 0, +1) and stirs it.
        void Kick(float strength, float side);
        // Height of the surface at x, both in core radii from the centre.
        float Surface(float x) const;
        // Wave height in core radii; grows with agitation.
        float Amp() const { return 0.075f + 0.085f * _slosh; }
        // The core at (x, y) of radius rn: background, back wave, liquid in `tide`, bubbles.
        void Draw(VectorMesh& m, float x, float y, float rn, uint32_t tide, uint32_t coreCol,
                  bool neutralCore, float breath, float u) const;

        const std::vector<Bubble>& Bubbles() const { return _bubbles; }
        float Slosh() const { return _slosh; }
        float Tilt() const { return _tilt; }
        float Phase() const { return _phase; }

        // Fill level 0..1; -1 until the first step.
        float Level = -1;

    private:
        // One generator for all tides, so bubbles differ between cells without a seed of their own.
        static Core::Rng& SharedRng();

        float _vel = 0;
        float _slosh = 0;
        float _tilt = 0;
        float _tiltVel = 0;
        float _phase = 0;
        std::vector<Bubble> _bubbles;
        float _bubbleAcc = 0;
    };

    // Breathing 0..1 of a cell of this tier at time t.
    static float Wave(float t, float phase, int tier, float lag);

    // A whole cell body at (x, y); returns the drawn radius. key is the atlas look, col the cell's
    // colour, tide its liquid (or none) in tideCol; mini 1 or 2 draws a small neutral cell; squash
    // scales the size (hits, captures); dim darkens everything (spotlight).
    static float Orb(VectorMesh& m, float x, float y, float radius, int tier, std::string_view key,
                     uint32_t col, const Tide* tide, uint32_t tideCol, bool neutral, int mini, float t,
                     float phase, float squash, float u, float dim);
    // The dark disc behind the liquid.
    static void CoreBg(VectorMesh& m, float x, float y, float rn, uint32_t col, bool neutral);
    // Six armour plates around a capped cell of drawn radius r, with a glint sweeping round.
    static void Shell(VectorMesh& m, float x, float y, float r, uint32_t col, float t, float phase, float u,
                      float alpha);
    // Two pips centred at (x, y) showing how full the cell is; capOverride > 0 replaces the tier's
    // capacity (capped cells).
    static void Pips(VectorMesh& m, float x, float y, int tier, float energy, float u, float alpha,
                     float capOverride);

    // A tentacle body: scales along the sampled path (points and their distances from the first
    // one) up to len, scrolled by flow; span is the length over which scales shrink (len when <= 0);
    // tintAt, when set, colours each scale by its distance; pulse scales the travelling pulse.
    static void ScaleChain(VectorMesh& m, std::span<const Vec2> path, std::span<const float> pathS, float len,
                           float flow, std::string_view key, uint32_t tint, float t, float u, bool reverse,
                           float span, const TintAt& tintAt, float pulse);
    // A scale chain along any polyline.
    static void FlowPath(VectorMesh& m, std::span<const Vec2> path, std::string_view key, uint32_t tint,
                         float flow, float t, float u, bool reverse);
    // A light centred at distance s along the sampled path, faded by fade.
    static void Shimmer(VectorMesh& m, std::span<const Vec2> path, std::span<const float> pathS, float s,
                        uint32_t col, float fade, float u);
    // The point at distance s along a sampled path (clamped to its ends).
    static Vec2 PointOn(std::span<const Vec2> path, std::span<const float> pathS, float s);

private:
    // Scratch reused by every call, so drawing does not allocate.
    struct Scratch {
        std::vector<float> _cs;
        std::vector<Vec2> _rp;
        std::vector<float> _rw;
        std::vector<uint32_t> _rc;
        Scratch();
    };
    static Scratch& Lists();
};

}  // namespace Ovalisk::Game
