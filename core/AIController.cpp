#include "core/AIController.h"

#include <algorithm>
#include <limits>

#include "core/World.h"

namespace Ovalisk::Core {

namespace {

// Share of a tentacle's length kept when it is cut into a burst: the outer 95 % flies.
constexpr float StrikeKeep = 0.05f;
// Chance per think that a novice cuts a clashing tentacle on a whim.
constexpr double NoviceClashStrike = 0.05;

Rng MakeRng(int32_t seed) {
    return seed == 0 ? Rng::FromClock() : Rng(seed);
}

bool Pumping(const Tentacle& t) {
    return t.State == TState::Attached || t.State == TState::Clash;
}

}  // namespace

AIController::AIController(World& world, int faction, int difficulty, int32_t seed)
    : Faction(faction), Difficulty(std::clamp(difficulty, 0, 3)), _w(world), _rng(MakeRng(seed)) {
    _timer = static_cast<float>(_rng.Range(1.5, 2.5));
    // A faction can come to own every cell, and every cell can keep a line to every other; with
    // room for that up front a think never allocates.
    const size_t cells = _w.Cells.size();
    _mine.reserve(cells);
    _own.reserve(cells * cells);
    _pending.reserve(cells);
}

void AIController::Update(float dt) {
    if (FrozenFor > 0) {
        FrozenFor -= dt;
        return;
    }
    for (size_t i = _pending.size(); i-- > 0;) {
        Pending& p = _pending[i];
        if (p.T - dt > 0) {
            p.T -= dt;
            continue;
        }
        Pending due = p;
        _pending.erase(_pending.begin() + static_cast<std::ptrdiff_t>(i));
        // The world re-checks the order; a plan overtaken by events simply fails.
        if (due.Src->Faction == Faction) _w.CreateTentacle(*due.Src, *due.Dst, due.Src->Faction);
    }
    _timer -= dt;
    if (_timer > 0) return;
    const float jitter = 0.7f + 0.6f * static_cast<float>(_rng.NextDouble());
    _timer = SlowK * Intervals[Difficulty] * jitter;
    Think();
}

void AIController::Think() {
    const float my = _w.FactionPower(Faction);
    float rival = 0;
    for (int f = Fac::Player; f < Fac::Count; ++f)
        if (f != Faction) rival = std::max(rival, _w.FactionPower(f));
    _dominant = my > 1.6f * rival && rival > 0;

    _mine.clear();
    for (Cell& c : _w.Cells)
        if (c.Faction == Faction) _mine.push_back(&c);
    if (_mine.empty()) return;

    // Reviewing one tentacle may cut it or release its opponent, so each is re-checked in turn.
    _own.clear();
    for (Tentacle* t : _w.Tentacles)
        if (t->Faction == Faction && t->Active()) _own.push_back(t);
    for (Tentacle* t : _own)
        if (t->Active()) ReviewTentacle(*t);

    // Fullest first, equal energies in list order. An insertion sort: stable without the scratch
    // buffer std::stable_sort would allocate, and the list is a level's few cells.
    for (size_t i = 1; i < _mine.size(); ++i) {
        Cell* cell = _mine[i];
        size_t j = i;
        for (; j > 0 && _mine[j - 1]->Energy < cell->Energy; --j) _mine[j] = _mine[j - 1];
        _mine[j] = cell;
    }
    int budget = Difficulty + 1;
    for (Cell* cell : _mine) {
        if (budget <= 0) break;
        if (_w.OutgoingCount(*cell) >= _w.MaxOut(*cell)) continue;
        Cell* target = PickTarget(*cell);
        if (target != nullptr && Act(*cell, *target)) --budget;
    }
}

bool AIController::Act(Cell& src, Cell& dst) {
    if (!Telegraph) return _w.CreateTentacle(src, dst, Faction) == CreateResult::Ok;
    if (_w.CanCreate(src, dst, Faction) != CreateResult::Ok) return false;
    for (const Pending& p : _pending)
        if (p.Src == &src) return false;
    _pending.push_back({&src, &dst, Warn});
    OnIntent.Raise(src, dst);
    return true;
}

// The tests that cost nothing come first: on a wide field most cells are out of the source's reach
// or not worth a line, and only the rest are put to World::CanCreate, whose path test traces the
// line past every obstacle. All of the tests must pass for a cell to be scored, so their order
// changes no choice.
Cell* AIController::PickTarget(Cell& src) {
    float best = -std::numeric_limits<float>::infinity();
    Cell* choice = nullptr;
    for (Cell& p : _w.Cells) {
        if (&p == &src) continue;
        const float spare = src.Energy - _w.TentacleCost(src, p);
        float score;
        if (p.Faction == Faction) {
            // Reinforce an own cell only when it is under attack, nearly empty, and the source
            // can afford the line with energy to spare.
            if (Difficulty < 2 || spare < 25 || p.Energy > std::min(40.0f, 0.7f * p.Max())) continue;
            if (_w.CanCreate(src, p, Faction) != CreateResult::Ok) continue;
            const float attack = IncomingAttack(p);
            if (attack == 0) continue;
            score = attack + (_dominant ? 0.5f : 2.0f);
        } else {
            if (!(spare >= 5 || (spare >= 1 && src.Capped()))) continue;
            if (_w.CanCreate(src, p, Faction) != CreateResult::Ok) continue;
            score = 10 * (spare - 0.7f * p.Energy) / (World::Dist(src.X, src.Y, p.X, p.Y) + 120);
            if (p.Faction == Fac::Neutral)
                score += 0.3f;
            else if (Difficulty >= 1)
                score += 0.6f;
            if (Targeted(p)) score += 0.5f;
            if (_dominant && p.Faction != Fac::Neutral && spare > 30) score += 1.5f;
        }
        if (score > best) {
            best = score;
            choice = &p;
        }
    }
    return best > Thresholds[Difficulty] ? choice : nullptr;
}

void AIController::ReviewTentacle(Tentacle& t) {
    Cell& src = *t.Src;
    Cell& dst = *t.Dst;
    const int d = Difficulty;
    const bool own = dst.Faction == Faction;

    // Finishing blow: what the line holds already outweighs the target, so throw it all at once.
    const bool finishing = !own && d >= 2 && t.State == TState::Attached;
    if (finishing && 0.9f * t.Len * t.K > dst.Energy + 2) {
        Strike(t);
        return;
    }

    if (t.State == TState::Clash && t.Opp != nullptr) {
        const Tentacle& o = *t.Opp;
        const float a = World::SendRate(t);
        const float b = World::SendRate(o);
        if (d >= 1 && t.Len * t.K * _w.Mods.BurstMul - o.Len * o.K > dst.Energy + 2) {
            Strike(t);
            return;
        }
        const float ttl = b - a > 0.05f ? src.Energy / (b - a) : std::numeric_limits<float>::infinity();
        if (d >= 1) {
            if (b > a && ttl < 2.0f * static_cast<float>(d) + 4) Withdraw(t);
            return;
        }
        if (_rng.NextDouble() < NoviceClashStrike) Strike(t);
        return;
    }

    // Starving attack: the source is empty and the target far ahead; take the energy back home.
    if (d >= 1 && !own && src.Energy < 4 && t.State != TState::Extend && dst.Energy > src.Energy + 30) {
        Withdraw(t);
        return;
    }

    if (own) {
        const bool full = dst.Energy > std::min(120.0f, 0.85f * dst.Max());
        if (full && (IncomingAttack(dst) == 0 || dst.Capped() || _dominant))
            Withdraw(t);
        else if (t.State == TState::Attached && src.Energy < 10)
            Withdraw(t);
    }
}

float AIController::IncomingAttack(const Cell& c) const {
    float sum = 0;
    for (const Tentacle* t = _w.FirstInto(c); t != nullptr; t = t->NextInto())
        if (t->Faction != c.Faction && Pumping(*t)) sum += World::SendRate(*t);
    return sum;
}

bool AIController::Targeted(const Cell& c) const {
    for (const Tentacle* t = _w.FirstInto(c); t != nullptr; t = t->NextInto())
        if (t->Faction == Faction && t->Active()) return true;
    return false;
}

void AIController::Withdraw(Tentacle& t) {
    _w.CutAt(t, t.Len);
}

void AIController::Strike(Tentacle& t) {
    _w.CutAt(t, StrikeKeep * t.Len);
}

}  // namespace Ovalisk::Core
