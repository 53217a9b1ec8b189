#include <algorithm>

#include "core/Fac.h"
#include "core/Geo.h"
#include "core/World.h"

namespace Ovalisk::Core {

int World::Cut(int faction, float ax, float ay, float bx, float by) {
    int count = 0;
    for (std::size_t i = 0; i < _tentacles.size(); ++i) {
        Tentacle& t = *_tentacles[i];
        if (t.Faction != faction || !t.Active() || t.Len < 2.0f) continue;
        const V2 start = t.StartPt();
        const V2 tip = t.PointAt(t.Len);
        const float s = Geo::SegIntersect(start.X, start.Y, tip.X, tip.Y, ax, ay, bx, by);
        if (s < 0.0f) continue;
        CutAt(t, s * t.Len);
        ++count;
    }
    return count;
}

void World::CutAt(Tentacle& t, float cutLen) {
    float keep = std::clamp(cutLen, 0.0f, std::max(0.0f, t.Len));
    const float rest = t.Len - keep;
    const V2 cutPoint = t.PointAt(keep);
    switch (t.State) {
        case TState::Attached:
            if (rest > 0.0f) {
                Launch(cutPoint.X, cutPoint.Y, t.Dst, t.Faction, rest * t.K * Mods.BurstMul, rest);
                if (t.Faction == Fac::Player && t.Src->Capped()) ++Stats.CappedBursts;
            }
            break;
        case TState::Extend:
            keep = t.Len;
            break;
        case TState::Clash:
            // An opponent that already died has nothing left to fight; the cut is then a plain one.
            if (rest > 0.0f && Holds(t.Opp)) CutClash(t, keep, rest, cutPoint);
            break;
        case TState::Retract:
        case TState::Dead:
            break;
    }
    t.Len = keep;
    ReleaseOpp(t);
    t.Refunded = 0.0f;
    t.State = keep > 0.0f ? TState::Retract : TState::Dead;
    OnCut.Raise(t);
}

// The piece beyond the cut is thrown against the opposing tentacle: it destroys it when it holds
// at least as much energy (within a hair), and what is left over flies on as a burst.
void World::CutClash(Tentacle& t, float keep, float rest, V2 cutPoint) {
    Tentacle& opp = *t.Opp;
    const float mine = rest * t.K * Mods.BurstMul;
    const float theirs = opp.Len * opp.K;
    const V2 meet = t.PointAt(t.Len);
    ReleaseOpp(t);
    OnClashCut.Raise(meet.X, meet.Y, std::min(mine, theirs), t.Faction, opp.Faction);
    if (mine >= theirs - 0.05f) {
        opp.State = TState::Dead;
        if (t.Faction == Fac::Player) ++Stats.ClashCutWins;
        if (mine - theirs > 0.0f)
            Launch(cutPoint.X, cutPoint.Y, t.Dst, t.Faction, mine - theirs, t.KnownSpan() - keep);
    } else {
        opp.Len -= mine / opp.K;
    }
}

void World::Launch(float x, float y, Cell* dst, int faction, float energy, float length) {
    _bursts.push_back(_burstPool.Make(x, y, dst, faction, energy, length));
}

}  // namespace Ovalisk::Core
