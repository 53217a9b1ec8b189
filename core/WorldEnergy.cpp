/*
 * Moves energy into cells and changes their owner. Deliver heals a cell of the sender's faction
 * and damages others; damage past zero goes to Capture, which hands over the cell with its
 * tentacles. Revive assigns owner and energy directly. Both raise OnCapture last, so listeners see
 * the finished cell.
 */
#include <algorithm>

#include "core/Fac.h"
#include "core/World.h"

namespace Ovalisk::Core {

void World::Deliver(Cell& c, int f, float amount) {
    if (amount <= 0.0f) return;
    if (f == c.Faction) {
        const float total = c.Energy + amount;
        if (total > c.Max() && Extending(c)) c.Surplus += total - c.Max();
        c.Energy = std::min(c.Max(), total);
        return;
    }
    if (c.Invuln > 0.0f) return;
    c.Energy -= c.Shield > 0.0f ? amount * 0.5f : amount;
    // Exactly zero does not capture. An unshielded cell at 4 hit by 10 changes hands with 6;
    // shielded, it takes 5 and starts with 1.
    if (c.Energy < 0.0f) Capture(c, f, -c.Energy);
}

void World::Capture(Cell& c, int f, float overflow) {
    const int previous = c.Faction;
    // The captured cell's own tentacles change sides and flow home into it for the new owner.
    for (Tentacle* t : _tentacles) {
        if (t->Src != &c || t->State == TState::Dead) continue;
        ReleaseOpp(*t);
        // StepTentacles kills a tentacle whose faction differs from its source's, which would lose
        // the refund.
        t->Faction = f;
        t->State = t->Len > 0.01f ? TState::Retract : TState::Dead;
    }
    c.Faction = f;
    c.Energy = std::min(std::max(overflow, 1.0f), c.Max());
    c.UpdateTier(true);
    c.Shield = 0.0f;
    if (f == Fac::Player) {
        ++Stats.PlayerCaptures;
        Stats.LastCaptureByBurst = _burstCtx;
    }
    OnCapture.Raise(c, previous, f);
}

void World::Revive(Cell& c, int f, float energy, float invuln) {
    for (Tentacle* t : _tentacles) {
        if (t->State == TState::Dead) continue;
        if (t->Src == &c) {
            ReleaseOpp(*t);
            t->State = TState::Dead;
        } else if (t->Dst == &c && t->Faction != f) {
            Retract(*t);
        }
    }
    c.Faction = f;
    c.Energy = std::min(energy, c.Max());
    c.UpdateTier(true);
    c.Invuln = invuln;
    OnCapture.Raise(c, 0, f);
}

}  // namespace Ovalisk::Core
