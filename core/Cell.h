#pragma once

#include <array>
#include <cstddef>
#include <limits>

#include "core/Cfg.h"

namespace Ovalisk::Core {

// A round cell of the field. Cells are owned by their World, live for the whole match (they only
// change owner) and are referred to by plain pointers from tentacles, bursts, the computer
// opponents and the match view.
class Cell {
public:
    Cell(int id, float x, float y, int f, float e, float cap);

    int Id;
    const float X;  // cells never move: what is derived from their positions may be kept
    const float Y;
    int Faction;
    float Energy;
    int Sending = 0;       // own tentacles Attached or Clash, recounted every step
    float Cap;             // own capacity; 0 or less means none
    float Surplus = 0.0f;  // energy beyond Max received while extending; extension spends it first
    int Clashing = 0;      // own tentacles in Clash, recounted every step
    float Shield = 0.0f;   // seconds left in which hostile energy counts half
    float Invuln = 0.0f;   // seconds left in which hostile energy does not count at all

    int Tier() const { return _tier; }
    float Max() const { return Cap > 0.0f ? Cap : Cfg::MaxEnergy; }
    bool Capped() const { return Cap > 0.0f; }
    float Radius() const { return Cfg::Tiers[_tier].Radius; }

    // Recomputes the tier from the energy; without `snap` a cell drops a tier only once it is
    // TierHysteresis below that tier's threshold, so it does not flicker at the border.
    void UpdateTier(bool snap) {
        if (snap) {
            _tier = Cfg::TierOf(Energy);
            return;
        }
        // Nearly every step leaves the tier as it is; one test, taken rarely and so well predicted,
        // lets those steps through.
        const Bounds& b = TierBounds[_tier];
        if ((Energy >= b.Rise) | (Energy < b.Drop)) Retier();
    }

private:
    // The energy at which a cell of a tier climbs to the next and below which it drops.
    struct Bounds {
        float Rise;
        float Drop;
    };
    static constexpr std::array<Bounds, Cfg::Tiers.size()> TierBounds = [] {
        std::array<Bounds, Cfg::Tiers.size()> bounds{};
        for (std::size_t i = 0; i < bounds.size(); ++i) {
            bounds[i].Rise = i + 1 < bounds.size() ? Cfg::Tiers[i + 1].Min : std::numeric_limits<float>::infinity();
            bounds[i].Drop =
                i >= 1 ? Cfg::Tiers[i].Min - Cfg::TierHysteresis : -std::numeric_limits<float>::infinity();
        }
        return bounds;
    }();

    void Retier();

    int _tier;
};

}  // namespace Ovalisk::Core
