/*
 * Computes a tentacle's points afresh from its cells' centres and the source's current radius, so
 * they follow a radius change.
 */
#include "core/Tentacle.h"

#include <cmath>

namespace Ovalisk::Core {

Tentacle::Tentacle(int id, Cell* src, Cell* dst, int faction)
    : Id(id), Src(src), Dst(dst), Faction(faction), State(TState::Extend), _reach(Reach(*src, *dst)) {}

float Tentacle::Reach(const Cell& a, const Cell& b) {
    const float dx = b.X - a.X;
    const float dy = b.Y - a.Y;
    return std::sqrt(dx * dx + dy * dy);
}

V2 Tentacle::Dir() const {
    const float dx = Dst->X - Src->X;
    const float dy = Dst->Y - Src->Y;
    float d = Reach(*Src, *Dst);
    // With coincident centres dx and dy are 0, so dividing by 1 gives a zero vector instead of
    // NaN.
    if (d < 1e-6f) d = 1.0f;
    return V2(dx / d, dy / d);
}

V2 Tentacle::StartPt() const {
    const V2 dir = Dir();
    const float r = Src->Radius();
    return V2(Src->X + dir.X * r, Src->Y + dir.Y * r);
}

// Since l counts from the rim, 0 gives StartPt.
V2 Tentacle::PointAt(float l) const {
    const V2 dir = Dir();
    const V2 start = StartPt();
    return V2(start.X + dir.X * l, start.Y + dir.Y * l);
}

}  // namespace Ovalisk::Core
