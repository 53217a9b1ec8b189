#include "core/World.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "core/Cfg.h"
#include "core/Fac.h"
#include "core/Geo.h"

namespace Ovalisk::Core {

namespace {

std::vector<Cell> MakeCells(std::span<const CellDef> defs) {
    std::vector<Cell> cells;
    cells.reserve(defs.size());
    int id = 1;
    for (const CellDef& d : defs) cells.emplace_back(id++, d.X, d.Y, d.F, d.E, d.Cap);
    return cells;
}

// Live tentacles are at most one per ordered pair of cells; the rest covers dead ones waiting for
// the end of the step and a margin, so a match never has to grow the pools.
std::size_t TentacleReserve(std::size_t cells) {
    return std::max<std::size_t>(64, cells * cells + 2 * cells);
}
constexpr std::size_t BurstReserve = 256;

}  // namespace

World::World(std::span<const CellDef> cells, std::span<const ObstacleDef> obstacles)
    : _cells(MakeCells(cells)),
      _obstacles(obstacles.begin(), obstacles.end()),
      Cells(_cells),
      Tentacles(_tentacles),
      Bursts(_bursts),
      Obstacles(_obstacles),
      _from(cells.size()),
      _into(cells.size()),
      _tentaclePool(TentacleReserve(cells.size())),
      _burstPool(BurstReserve) {
    _nextId = static_cast<int>(_cells.size()) + 1;
    const std::size_t tentacles = TentacleReserve(_cells.size());
    _tentaclePool.Reserve(tentacles);
    _tentacles.reserve(tentacles);
    _handledClash.reserve(tentacles);
    _burstPool.Reserve(BurstReserve);
    _bursts.reserve(BurstReserve);
    if (!_obstacles.empty()) _paths.assign(_cells.size() * _cells.size(), PathState::Unknown);
}

World::World(const LevelDef& level) : World(level.Cells, level.Obstacles) {}

float World::Dist(float ax, float ay, float bx, float by) {
    const float dx = bx - ax;
    const float dy = by - ay;
    return std::sqrt(dx * dx + dy * dy);
}

Cell* World::CellAt(float x, float y, float pad) const {
    Cell* best = nullptr;
    float bestD = std::numeric_limits<float>::infinity();
    for (Cell& c : Cells) {
        const float d = Dist(c.X, c.Y, x, y);
        if (d < c.Radius() + pad && d < bestD) {
            best = &c;
            bestD = d;
        }
    }
    return best;
}

Cell* World::CellNear(float x, float y, float maxGap, const Cell* exclude) const {
    Cell* best = nullptr;
    float bestGap = maxGap;
    for (Cell& c : Cells) {
        if (&c == exclude) continue;
        const float gap = Dist(c.X, c.Y, x, y) - c.Radius();
        if (gap < bestGap) {
            best = &c;
            bestGap = gap;
        }
    }
    return best;
}

bool World::Extending(const Cell& c) const {
    for (const Tentacle* t = FirstFrom(c); t != nullptr; t = t->NextFrom())
        if (t->State == TState::Extend) return true;
    return false;
}

int World::OutgoingCount(const Cell& c) const {
    int n = 0;
    for (const Tentacle* t = FirstFrom(c); t != nullptr; t = t->NextFrom())
        if (t->Active()) ++n;
    return n;
}

Tentacle* World::Find(const Cell& src, const Cell& dst) const {
    for (Tentacle* t = FirstFrom(src); t != nullptr; t = t->NextFrom())
        if (t->Dst == &dst && t->State != TState::Dead) return t;
    return nullptr;
}

bool World::PathBlocked(const Cell& a, const Cell& b) const {
    // Cells never move and obstacles stay where they are, so each ordered pair of the world's own
    // cells is traced once a match; the computer opponents ask about the same pairs every think.
    if (_paths.empty() || !Owns(a) || !Owns(b)) return TracePath(a, b);
    PathState& known = _paths[Index(a) * _cells.size() + Index(b)];
    if (known == PathState::Unknown) known = TracePath(a, b) ? PathState::Blocked : PathState::Clear;
    return known == PathState::Blocked;
}

bool World::Owns(const Cell& c) const {
    const std::less<const Cell*> before;
    return !before(&c, _cells.data()) && before(&c, _cells.data() + _cells.size());
}

bool World::TracePath(const Cell& a, const Cell& b) const {
    for (const ObstacleDef& o : _obstacles) {
        if (Geo::SegPointDist(a.X, a.Y, b.X, b.Y, o.X, o.Y) < o.R + Cfg::ObstacleMargin) return true;
    }
    return false;
}

float World::TentacleCost(const Cell& a, const Cell& b) const {
    return std::max(4.0f, Dist(a.X, a.Y, b.X, b.Y) - a.Radius() - b.Radius()) * Cfg::CostPerPx;
}

int World::MaxOut(const Cell& c) const {
    const int n = Cfg::Tiers[c.Tier()].Tentacles;
    return Mods.MaxTentacles <= 0 ? n : std::min(n, Mods.MaxTentacles);
}

CreateResult World::CanCreate(const Cell& src, const Cell& dst, int faction) const {
    if (faction != src.Faction) return CreateResult::NotOwner;
    if (&src == &dst) return CreateResult::Same;
    const Tentacle* existing = Find(src, dst);
    if (existing != nullptr && existing->State != TState::Retract) return CreateResult::Exists;
    if (OutgoingCount(src) >= MaxOut(src)) return CreateResult::NoSlot;
    if (PathBlocked(src, dst)) return CreateResult::Blocked;
    if (src.Energy < 1.0f) return CreateResult::NoEnergy;
    return CreateResult::Ok;
}

float World::FactionPower(int f) const {
    float sum = 0.0f;
    for (const Cell& c : Cells)
        if (c.Faction == f) sum += c.Energy + c.Surplus;
    for (const Tentacle* t : _tentacles)
        if (t->Faction == f && t->State != TState::Dead) sum += t->Len * t->K;
    return sum;
}

int World::Result() const {
    bool player = false;
    bool hostile = false;
    for (const Cell& c : Cells) {
        if (c.Faction == Fac::Player)
            player = true;
        else if (c.Faction != Fac::Neutral)
            hostile = true;
    }
    if (!player) return -1;
    return hostile ? 0 : 1;
}

CreateResult World::CreateTentacle(Cell& src, Cell& dst, int faction) {
    const CreateResult r = CanCreate(src, dst, faction);
    if (r != CreateResult::Ok) return r;
    if (Tentacle* back = Find(src, dst)) {
        // A retracting tentacle of the pair turns round with the length it still has.
        back->State = TState::Extend;
        back->Stall = 0.0f;
        LinkReverse(*back);
        NotePlayerPeak(faction);
        return CreateResult::Ok;
    }
    Tentacle* t = _tentaclePool.Make(_nextId++, &src, &dst, faction);
    // Should a pile-up ever have grown the pool, the step's scratch list grows with it here, so
    // the step itself still never allocates.
    if (_handledClash.capacity() < _tentaclePool.Capacity()) _handledClash.reserve(_tentaclePool.Capacity());
    t->K = Mods.CostMul[faction] * Cfg::CostPerPx;
    LinkReverse(*t);
    _tentacles.push_back(t);
    AddToChains(*t);
    NotePlayerPeak(faction);
    return CreateResult::Ok;
}

// A new tentacle is the last of the list, so it goes last in both of its chains.
void World::AddToChains(Tentacle& t) {
    t._nextFrom = nullptr;
    t._nextInto = nullptr;
    Chain& from = _from[Index(*t.Src)];
    (from.Last != nullptr ? from.Last->_nextFrom : from.First) = &t;
    from.Last = &t;
    Chain& into = _into[Index(*t.Dst)];
    (into.Last != nullptr ? into.Last->_nextInto : into.First) = &t;
    into.Last = &t;
}

void World::RebuildChains() {
    std::fill(_from.begin(), _from.end(), Chain{});
    std::fill(_into.begin(), _into.end(), Chain{});
    for (Tentacle* t : _tentacles) AddToChains(*t);
}

// A tentacle turned round from its retraction is out again just like a new one, so both count
// towards the most the player has had out at once.
void World::NotePlayerPeak(int faction) {
    if (faction != Fac::Player) return;
    int active = 0;
    for (const Tentacle* p : _tentacles)
        if (p->Faction == Fac::Player && p->Active()) ++active;
    Stats.PlayerMaxTentacles = std::max(Stats.PlayerMaxTentacles, active);
}

void World::LinkReverse(Tentacle& t) {
    Tentacle* rev = Find(*t.Dst, *t.Src);
    if (rev == nullptr) return;
    if (rev->Faction == t.Faction) {
        // A faction never keeps both directions between two cells; the newer order wins.
        Retract(*rev);
        return;
    }
    if (rev->State == TState::Retract || rev->State == TState::Dead) return;
    t.Opp = rev;
    rev->Opp = &t;
    rev->State = TState::Extend;
}

void World::Retract(Tentacle& t) {
    if (t.State == TState::Dead) return;
    ReleaseOpp(t);
    t.Refunded = 0.0f;
    t.State = TState::Retract;
}

void World::ReleaseOpp(Tentacle& t) {
    if (t.Opp == nullptr) return;
    Tentacle& opp = *t.Opp;
    opp.Opp = nullptr;
    if (opp.State == TState::Clash) opp.State = TState::Extend;
    t.Opp = nullptr;
}

}  // namespace Ovalisk::Core
