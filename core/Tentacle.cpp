#include "core/Tentacle.h"

#include <algorithm>
#include <cmath>

#include "core/Cell.h"

namespace Ovalisk::Core {

Tentacle::Tentacle(int id, Cell* src, Cell* dst, int faction)
    : Id(id), Src(src), Dst(dst), Faction(faction), State(TState::Extend) {}

float Tentacle::Span() const {
    const float dx = Dst->X - Src->X;
    const float dy = Dst->Y - Src->Y;
    return std::max(4.0f, std::sqrt(dx * dx + dy * dy) - Src->Radius() - Dst->Radius());
}

V2 Tentacle::Dir() const {
    const float dx = Dst->X - Src->X;
    const float dy = Dst->Y - Src->Y;
    float d = std::sqrt(dx * dx + dy * dy);
    if (d < 1e-6f) d = 1.0f;
    return V2(dx / d, dy / d);
}

V2 Tentacle::StartPt() const {
    const V2 dir = Dir();
    const float r = Src->Radius();
    return V2(Src->X + dir.X * r, Src->Y + dir.Y * r);
}

V2 Tentacle::PointAt(float l) const {
    const V2 dir = Dir();
    const V2 start = StartPt();
    return V2(start.X + dir.X * l, start.Y + dir.Y * l);
}

}  // namespace Ovalisk::Core
