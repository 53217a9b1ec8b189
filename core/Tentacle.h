#pragma once

#include <algorithm>

#include "core/Cell.h"
#include "core/V2.h"

namespace Ovalisk::Core {

class World;

enum class TState : int { Extend = 0, Attached = 1, Clash = 2, Retract = 3, Dead = 4 };

// A tentacle from its source cell towards its target cell.
//
// Lifetime: tentacles are owned by their World, which keeps them in stable pooled storage for the
// whole match; the memory of a tentacle is never freed before the world itself. A tentacle that
// died is removed from World::Tentacles at the end of the step; its slot then reads Dead with Id 0
// and is later reused for a new tentacle (with a new, never repeated Id). A plain Tentacle* is
// therefore safe to use within one frame; anything kept across steps (a computer opponent's plans,
// an effect that follows a tentacle) keeps a TentacleRef, which reads as none once its tentacle
// has been removed. Opp pointers are cleared by the world when either side is removed.
class Tentacle {
public:
    Tentacle() = default;
    Tentacle(int id, Cell* src, Cell* dst, int faction);

    int Id = 0;
    Cell* Src = nullptr;
    Cell* Dst = nullptr;
    int Faction = 0;
    float Len = 0.0f;  // from the source's rim along the line to the target
    TState State = TState::Dead;
    Tentacle* Opp = nullptr;  // the opposing tentacle from Dst back to Src, or none
    float FlowNow = 0.0f;     // energy per second moved this step; for drawing
    float Stall = 0.0f;       // seconds the current extension has been short of energy
    float Refunded = 0.0f;    // energy returned to the source during the current retraction
    float K = 0.1f;           // energy per unit of length; invested energy is Len * K

    // Rim-to-rim distance of the two cells, never below 4.
    float Span() const { return SpanOver(Reach(*Src, *Dst)); }
    // Unit vector from the source's centre to the target's; zero for coincident cells.
    V2 Dir() const;
    // The point on the source's rim facing the target.
    V2 StartPt() const;
    V2 PointAt(float l) const;
    bool Alive() const { return State != TState::Dead; }
    bool Active() const {
        return State == TState::Extend || State == TState::Attached || State == TState::Clash;
    }

    // The next tentacle in list order that leaves the same source, or reaches the same target;
    // the chains start at World::FirstFrom and World::FirstInto.
    Tentacle* NextFrom() const { return _nextFrom; }
    Tentacle* NextInto() const { return _nextInto; }

private:
    friend class World;

    // Centre-to-centre distance of the two cells.
    static float Reach(const Cell& a, const Cell& b);
    float SpanOver(float reach) const { return std::max(4.0f, reach - Src->Radius() - Dst->Radius()); }
    // The span from the reach taken when the tentacle was made: cells never move, so only their
    // tiers can change it, and the square root is paid once per tentacle instead of every step.
    // Valid for tentacles the world made; Span() serves any other.
    float KnownSpan() const { return SpanOver(_reach); }

    Tentacle* _nextFrom = nullptr;
    Tentacle* _nextInto = nullptr;
    float _reach = 0.0f;
};

// A weak reference to a tentacle that survives the tentacle's removal: Get() gives the tentacle
// while it is in the world (it may read Dead during the step it died in) and none once it has
// been removed. Valid as long as the world that made the tentacle.
class TentacleRef {
public:
    TentacleRef() = default;
    explicit TentacleRef(Tentacle* t) : _ptr(t), _id(t != nullptr ? t->Id : 0) {}

    Tentacle* Get() const { return _ptr != nullptr && _id != 0 && _ptr->Id == _id ? _ptr : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    Tentacle* _ptr = nullptr;
    int _id = 0;
};

}  // namespace Ovalisk::Core
