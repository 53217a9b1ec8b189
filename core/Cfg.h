#pragma once

#include <array>

namespace Ovalisk::Core {

// One energy tier: the energy at which a cell reaches it, how many tentacles a cell of the tier
// may have out at once, and the cell's radius in world units.
struct Tier {
    float Min;
    int Tentacles;
    float Radius;

    constexpr Tier(float min, int tentacles, float radius) : Min(min), Tentacles(tentacles), Radius(radius) {}
};

// The rule constants of a match. Lengths in world units, times in seconds.
class Cfg {
public:
    static constexpr float MaxEnergy = 150.0f;        // capacity of a cell without one of its own
    static constexpr float TierHysteresis = 4.0f;     // margin below a tier before a cell drops
    static constexpr float GrowBase = 0.4f;           // growth per second at zero energy
    static constexpr float GrowPerEnergy = 0.01f;     // extra growth per second per energy held
    static constexpr float SrcKeep = 0.3f;            // share of growth a feeding cell keeps
    static constexpr float SendGain = 1.2f;           // growth to total flow sent
    static constexpr float CostPerPx = 0.1f;          // energy per unit of tentacle length
    static constexpr float ExtendSpeed = 140.0f;      // free growth speed of a tentacle
    static constexpr float PushSpeed = 80.0f;         // growth speed against an opposing tentacle
    static constexpr float StarveGrace = 0.35f;       // how long an extension may go hungry
    static constexpr float RetractSpeed = 480.0f;     // shrink speed of a retracting tentacle
    static constexpr float BurstSpeed = 420.0f;       // cruising speed of a burst
    static constexpr float BurstSpeedStart = 294.0f;  // launch speed of a burst
    static constexpr float BurstAccelTime = 0.12f;    // time from launch to cruising speed
    static constexpr float ObstacleMargin = 4.0f;     // clearance around obstacles for a path
    static constexpr float WorldW = 1280.0f;
    static constexpr float WorldH = 720.0f;

    static constexpr std::array<Tier, 3> Tiers{Tier(0.0f, 1, 24.0f), Tier(50.0f, 2, 30.0f),
                                               Tier(100.0f, 3, 37.0f)};

    // The highest tier whose threshold the energy reaches (no hysteresis).
    static int TierOf(float energy);
    // Growth per second of an owned cell holding `energy`.
    static float Growth(float energy) { return GrowBase + GrowPerEnergy * energy; }
};

}  // namespace Ovalisk::Core
