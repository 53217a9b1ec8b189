#include <algorithm>
#include <bit>
#include <cstdint>

#include "core/Cfg.h"
#include "core/Fac.h"
#include "core/World.h"

namespace Ovalisk::Core {

namespace {

// `yes` or `no` as `pick` says, chosen on the bits and so without a branch.
float Pick(bool pick, float yes, float no) {
    const std::uint32_t mask = 0u - static_cast<std::uint32_t>(pick);
    return std::bit_cast<float>((std::bit_cast<std::uint32_t>(yes) & mask) | (std::bit_cast<std::uint32_t>(no) & ~mask));
}

}  // namespace

void World::Update(float dt) {
    if (FreezeExcept < 0) Time += dt;
    ResetAndCountCells();
    StepAcid(dt);
    for (Cell& c : Cells) StepCell(c, dt);
    StepTentacles(dt);
    StepBursts(dt);
    RemoveFinished();
}

// Chosen without a branch: the step asks it of every cell, and which cells are owned, clashing or
// feeding follows no order a branch predictor could learn.
float World::GrowthNow(const Cell& c) {
    const float g = Cfg::Growth(c.Energy);
    const bool none = (c.Faction == Fac::Neutral) | (c.Clashing > 0);
    return Pick(none, 0.0f, Pick(c.Sending > 0, g * Cfg::SrcKeep, g));
}

float World::SendRate(const Tentacle& t) {
    return Cfg::Growth(t.Src->Energy) * Cfg::SendGain / static_cast<float>(std::max(1, t.Src->Sending));
}

void World::ResetAndCountCells() {
    for (Cell& c : Cells) {
        c.Sending = 0;
        c.Clashing = 0;
        if (c.Surplus > 0.0f && !Extending(c)) c.Surplus = 0.0f;
    }
    // Counted without a branch: the states of neighbouring tentacles follow no pattern a predictor
    // could learn.
    for (const Tentacle* t : _tentacles) {
        Cell& src = *t->Src;
        src.Sending += (t->State == TState::Attached) | (t->State == TState::Clash);
        src.Clashing += t->State == TState::Clash;
    }
}

void World::StepAcid(float dt) {
    if (Mods.AcidInterval <= 0.0f || FreezeExcept >= 0) return;
    _acid += dt;
    if (_acid < Mods.AcidInterval) return;
    _acid -= Mods.AcidInterval;
    // Acid wears cells down to 1 but never kills; a cell already below 1 it leaves alone rather
    // than lifting it.
    for (Cell& c : Cells) {
        if (c.Faction != Fac::Neutral && !(c.Invuln > 0.0f) && c.Energy > 1.0f)
            c.Energy = std::max(1.0f, c.Energy - Mods.AcidDamage);
    }
    OnAcid.Raise(Mods.AcidDamage);
}

// A cell's growth and its tier in one visit: the tier reads only the cell's own new energy.
//
// The growth is worked out for every cell and kept or dropped by a choice without a branch (see
// GrowthNow); a cell that does not grow keeps its energy untouched, bit for bit.
void World::StepCell(Cell& c, float dt) {
    if (c.Shield > 0.0f) c.Shield = std::max(0.0f, c.Shield - dt);
    if (c.Invuln > 0.0f) c.Invuln = std::max(0.0f, c.Invuln - dt);
    const float max = c.Max();
    const float grown = std::min(max, c.Energy + GrowthNow(c) * dt);
    const bool owned = c.Faction != Fac::Neutral;
    const bool grows = (FreezeExcept < 0) | (c.Faction == FreezeExcept);
    c.Energy = Pick(owned & grows & (c.Energy < max), grown, c.Energy);
    c.UpdateTier(false);
}

bool World::ClashHandled(const Tentacle* t) const {
    return std::find(_handledClash.begin(), _handledClash.end(), t) != _handledClash.end();
}

void World::StepTentacles(float dt) {
    _handledClash.clear();
    // Index loop with the length read anew: listeners may append tentacles during the pass, and
    // those are stepped in the same pass.
    for (std::size_t i = 0; i < _tentacles.size(); ++i) {
        Tentacle& t = *_tentacles[i];
        // The partner of a clash resolved earlier in this pass already carries this step's flow;
        // clearing it would draw one side of every clash as idle.
        const bool handled = t.State == TState::Clash && ClashHandled(&t);
        if (!handled) t.FlowNow = 0.0f;
        if (t.State == TState::Dead) continue;
        if (t.Src->Faction != t.Faction) {
            t.FlowNow = 0.0f;
            t.State = TState::Dead;
            continue;
        }
        switch (t.State) {
            case TState::Extend:
                StepExtend(t, dt);
                break;
            case TState::Attached:
                StepAttached(t, dt);
                break;
            case TState::Clash:
                if (handled) break;
                if (t.Opp != nullptr) _handledClash.push_back(t.Opp);
                StepClash(t, dt);
                break;
            case TState::Retract:
                StepRetract(t, dt);
                break;
            case TState::Dead:
                break;
        }
    }
}

void World::StepExtend(Tentacle& t, float dt) {
    const float span = t.KnownSpan();
    Tentacle* opp = Holds(t.Opp) ? t.Opp : nullptr;
    const float goal = opp != nullptr ? span / 2.0f : span;
    if (t.Len < goal - 0.01f) {
        const bool touching = opp != nullptr && t.Len + opp->Len >= span - 1.0f;
        const float speed = touching ? Cfg::PushSpeed : Cfg::ExtendSpeed;
        const float want = std::min(speed * Mods.ExtendMul[t.Faction] * dt, goal - t.Len);
        Cell& src = *t.Src;
        const float afford = (std::max(0.0f, src.Energy) + src.Surplus) / t.K;
        const float grow = std::min(want, afford);
        t.Len += grow;
        float cost = grow * t.K;
        const float fromSurplus = std::min(cost, src.Surplus);
        src.Surplus -= fromSurplus;
        cost -= fromSurplus;
        src.Energy -= cost;
        if (grow < want - 1e-4f) {
            t.Stall += dt;
            if (t.Stall >= Cfg::StarveGrace) {
                Retract(t);
                return;
            }
        } else {
            t.Stall = 0.0f;
        }
        if (opp == nullptr) {
            if (t.Len >= span - 0.5f) {
                t.Len = span;
                t.State = TState::Attached;
                OnConnect.Raise(t);
            }
            return;
        }
        const float excess = t.Len + opp->Len - span;
        if (excess > 0.0f) {
            // Pushing the opponent back refunds the pushed-off length to its owner.
            opp->Len -= excess;
            Deliver(*opp->Src, opp->Faction, excess * opp->K);
        }
    } else if (opp == nullptr) {
        if (t.Len >= span - 0.5f) {
            t.Len = span;
            t.State = TState::Attached;
            OnConnect.Raise(t);
        }
        return;
    }
    // The refund above may have changed hands or ended the opponent; the clash needs it still there.
    if (t.Opp != opp || !Holds(opp)) return;
    if (t.Len >= span / 2.0f - 1.0f && opp->Len >= span / 2.0f - 1.0f) {
        t.State = TState::Clash;
        opp->State = TState::Clash;
    }
}

void World::StepAttached(Tentacle& t, float dt) {
    const float span = t.KnownSpan();
    if (t.Len > span) {
        const float excess = t.Len - span;
        t.Len = span;
        Deliver(*t.Src, t.Faction, excess * t.K);
    } else if (t.Len < span - 0.5f) {
        t.State = TState::Extend;
        return;
    }
    t.FlowNow = SendRate(t);
    Deliver(*t.Dst, t.Faction, t.FlowNow * dt);
}

void World::StepClash(Tentacle& t, float dt) {
    Tentacle* opp = t.Opp;
    if (opp == nullptr || opp->State != TState::Clash) {
        t.Opp = nullptr;
        t.State = TState::Extend;
        return;
    }
    const float a = SendRate(t);
    const float b = SendRate(*opp);
    t.FlowNow = a;
    opp->FlowNow = b;
    const float half = t.KnownSpan() / 2.0f;
    t.Len = half;
    opp->Len = half;
    auto drain = [](Cell& c, float loss) {
        if (c.Invuln > 0.0f) return;
        c.Energy -= c.Shield > 0.0f ? loss * 0.5f : loss;
    };
    Cell& mine = *t.Src;
    Cell& theirs = *opp->Src;
    drain(mine, b * dt);
    drain(theirs, a * dt);
    if (mine.Energy > 0.0f && theirs.Energy > 0.0f) return;
    Tentacle& loser = mine.Energy <= theirs.Energy ? t : *opp;
    loser.Src->Energy = std::max(0.0f, loser.Src->Energy);
    Retract(loser);
    OnClashCollapse.Raise(loser);
}

void World::StepRetract(Tentacle& t, float dt) {
    const float shrink = std::min(Cfg::RetractSpeed * dt, t.Len);
    t.Len -= shrink;
    const float refund = shrink * t.K;
    t.Refunded += refund;
    Deliver(*t.Src, t.Faction, refund);
    if (t.Len <= 0.01f) {
        t.State = TState::Dead;
        OnRetracted.Raise(t, t.Refunded);
    }
}

void World::StepBursts(float dt) {
    for (std::size_t i = 0; i < _bursts.size(); ++i) {
        Burst& b = *_bursts[i];
        if (b.Done) continue;
        b.Age += dt;
        const float u = std::min(1.0f, b.Age / Cfg::BurstAccelTime);
        const float speed =
            Cfg::BurstSpeedStart + (Cfg::BurstSpeed - Cfg::BurstSpeedStart) * u * u * (3.0f - 2.0f * u);
        const float step = std::min(speed * dt, b.Length - b.Travelled);
        b.Travelled += step;
        const float due = b.Length > 0.0f ? b.Energy * b.Travelled / b.Length : b.Energy;
        const float give = due - b.Delivered;
        b.Delivered = due;
        _burstCtx = true;
        Deliver(*b.Dst, b.Faction, give);
        _burstCtx = false;
        if (b.Travelled >= b.Length - 1e-4f) {
            b.Done = true;
            OnBurstHit.Raise(b);
        }
    }
}

void World::RemoveFinished() {
    // Whoever still names a removed tentacle as opponent must see it gone, not a reused slot. One
    // pass does both: a slot already released earlier in the pass reads Dead just the same.
    std::size_t kept = 0;
    for (Tentacle* t : _tentacles) {
        if (t->Opp != nullptr && t->Opp->State == TState::Dead) t->Opp = nullptr;
        if (t->State != TState::Dead)
            _tentacles[kept++] = t;
        else
            _tentaclePool.Release(t);
    }
    if (kept < _tentacles.size()) {
        _tentacles.resize(kept);
        RebuildChains();
    }
    std::size_t keptBursts = 0;
    for (Burst* b : _bursts) {
        if (!b->Done)
            _bursts[keptBursts++] = b;
        else
            _burstPool.Release(b);
    }
    _bursts.resize(keptBursts);
}

}  // namespace Ovalisk::Core
