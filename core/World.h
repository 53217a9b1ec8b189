#pragma once

#include <span>
#include <vector>

#include "core/Burst.h"
#include "core/Cell.h"
#include "core/Event.h"
#include "core/LevelDef.h"
#include "core/MatchStats.h"
#include "core/Pool.h"
#include "core/Rules.h"
#include "core/Tentacle.h"
#include "core/V2.h"

namespace Ovalisk::Core {

enum class CreateResult : int {
    Ok = 0,
    NotOwner = 1,
    Same = 2,
    NoSlot = 3,
    Exists = 4,
    Blocked = 5,
    NoEnergy = 6
};

// The whole state of one match: cells, tentacles, bursts, obstacles, the clock, the rule
// modifiers, the statistics, and the events through which the match view hears what happened.
//
// Ownership: cells live in a vector that is filled once and never resized, so Cell pointers stay
// valid for the world's life. Tentacles and bursts live in Pools (stable chunks with free lists)
// and the public lists hold pointers into them in list order. A dead tentacle or done burst is
// taken out of its list at the end of the step and its slot goes back to the pool: the memory
// stays, it reads Dead (Id 0) or Done, and any Opp that still named a removed tentacle is cleared.
// Holders that keep a tentacle across steps use TentacleRef (see Tentacle.h).
//
// Each cell also chains the listed tentacles that leave it and those that reach it, in list order,
// so the questions asked about one cell (is it extending, how many lines has it out, who attacks
// it) cost what that cell has, not what the whole field has. A chain changes only when a tentacle
// joins the list or leaves it, never with a tentacle's state.
//
// Allocation: the pools and lists are reserved at construction for far more tentacles than a
// level's cells can keep out (one live tentacle per ordered pair of cells), so stepping a match
// allocates nothing; only an extraordinary pile-up of cuts between steps could add a chunk.
//
// Every event is raised synchronously from inside the operation that causes it; a listener may
// call the world's commands. The world is used from one thread only.
class World {
    // Storage behind the public lists; declared first so the lists below can refer to it.
    std::vector<Cell> _cells;
    std::vector<Tentacle*> _tentacles;
    std::vector<Burst*> _bursts;
    std::vector<ObstacleDef> _obstacles;

public:
    World(std::span<const CellDef> cells, std::span<const ObstacleDef> obstacles = {});
    explicit World(const LevelDef& level);
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const std::span<Cell> Cells;              // level order; never changes length
    const std::vector<Tentacle*>& Tentacles;  // creation order; dead ones leave at step end
    const std::vector<Burst*>& Bursts;        // launch order; done ones leave at step end
    const std::vector<ObstacleDef>& Obstacles;

    float Time = 0.0f;      // match seconds; stands still during a freeze
    int FreezeExcept = -1;  // -1, or the one faction that keeps growing while the rest is frozen

    Event<Cell&, int, int> OnCapture;     // cell, previous faction (0 on revival), new faction
    Event<Tentacle&> OnCut;               // after the cut tentacle's new length and state are set
    Event<Tentacle&> OnConnect;           // a tentacle reached its target and attached
    Event<Tentacle&, float> OnRetracted;  // tentacle shrunk away, energy refunded in the retraction
    Event<Burst&> OnBurstHit;             // a burst covered its length
    Event<float, float, float, int, int> OnClashCut;  // x, y, energy, cutting and opposing faction
    Rules Mods;
    MatchStats Stats;
    Event<float> OnAcid;               // damage each owned cell took
    Event<Tentacle&> OnClashCollapse;  // the tentacle that lost its clash

    // Queries; none changes anything.
    static float Dist(float ax, float ay, float bx, float by);
    // The cell whose centre is nearest to (x, y) among those within Radius + pad (strictly).
    Cell* CellAt(float x, float y, float pad) const;
    // The cell whose rim is nearest to (x, y) with a gap strictly below maxGap; exclude may be none.
    Cell* CellNear(float x, float y, float maxGap, const Cell* exclude) const;
    // The first listed tentacle leaving c, and reaching c; go on with NextFrom and NextInto.
    Tentacle* FirstFrom(const Cell& c) const { return _from[Index(c)].First; }
    Tentacle* FirstInto(const Cell& c) const { return _into[Index(c)].First; }
    bool Extending(const Cell& c) const;
    int OutgoingCount(const Cell& c) const;
    // The first tentacle from src to dst that is not Dead (a retracting one is found).
    Tentacle* Find(const Cell& src, const Cell& dst) const;
    bool PathBlocked(const Cell& a, const Cell& b) const;
    // Cost of a full tentacle from a to b at the standard density (ignores Mods.CostMul).
    float TentacleCost(const Cell& a, const Cell& b) const;
    int MaxOut(const Cell& c) const;
    CreateResult CanCreate(const Cell& src, const Cell& dst, int faction) const;
    float FactionPower(int f) const;
    // 1 won, 0 undecided, -1 lost, for the player.
    int Result() const;

    // Commands.
    CreateResult CreateTentacle(Cell& src, Cell& dst, int faction);
    void LinkReverse(Tentacle& t);
    void Retract(Tentacle& t);
    void ReleaseOpp(Tentacle& t);

    // One step of dt seconds (the match view sub-steps at 1/60 s at most).
    void Update(float dt);
    static float GrowthNow(const Cell& c);
    static float SendRate(const Tentacle& t);
    void Deliver(Cell& c, int f, float amount);
    void Revive(Cell& c, int f, float energy, float invuln);

    // Cuts every active tentacle of `faction` that the segment a-b crosses; returns how many.
    int Cut(int faction, float ax, float ay, float bx, float by);
    // Cuts t at cutLen from its source's rim (clamped to 0..Len).
    void CutAt(Tentacle& t, float cutLen);

private:
    void Capture(Cell& c, int f, float overflow);
    void NotePlayerPeak(int faction);
    void StepExtend(Tentacle& t, float dt);
    void StepAttached(Tentacle& t, float dt);
    void StepClash(Tentacle& t, float dt);
    void StepRetract(Tentacle& t, float dt);

    void ResetAndCountCells();
    void StepAcid(float dt);
    void StepCell(Cell& c, float dt);
    void StepTentacles(float dt);
    void StepBursts(float dt);
    void RemoveFinished();
    void CutClash(Tentacle& t, float keep, float rest, V2 cutPoint);
    void Launch(float x, float y, Cell* dst, int faction, float energy, float length);
    static bool Holds(const Tentacle* opp) { return opp != nullptr && opp->Alive(); }
    bool ClashHandled(const Tentacle* t) const;

    // The two ends of one cell's chain.
    struct Chain {
        Tentacle* First = nullptr;
        Tentacle* Last = nullptr;
    };
    std::size_t Index(const Cell& c) const { return static_cast<std::size_t>(&c - _cells.data()); }
    bool Owns(const Cell& c) const;
    bool TracePath(const Cell& a, const Cell& b) const;
    void AddToChains(Tentacle& t);
    void RebuildChains();

    float _acid = 0.0f;
    bool _burstCtx = false;
    int _nextId = 1;
    std::vector<const Tentacle*> _handledClash;
    std::vector<Chain> _from;  // by cell index
    std::vector<Chain> _into;
    // What PathBlocked found for each ordered pair of cells, by source index then target index;
    // empty on a field without obstacles.
    enum class PathState : unsigned char { Unknown, Clear, Blocked };
    mutable std::vector<PathState> _paths;
    Pool<Tentacle> _tentaclePool;
    Pool<Burst> _burstPool;
};

}  // namespace Ovalisk::Core
