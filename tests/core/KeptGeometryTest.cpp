// The world keeps what follows from its cells' positions alone (which paths the obstacles block,
// how far apart the two cells of a tentacle are); what it keeps must always be what a fresh look
// at the field would find, down to the last bit.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/Cfg.h"
#include "core/Geo.h"
#include "core/Rng.h"
#include "core/World.h"
#include "tests/core/WorldFixture.h"

namespace Ovalisk::Core {
namespace {

bool Traced(const World& w, const Cell& a, const Cell& b) {
    for (const ObstacleDef& o : w.Obstacles)
        if (Geo::SegPointDist(a.X, a.Y, b.X, b.Y, o.X, o.Y) < o.R + Cfg::ObstacleMargin) return true;
    return false;
}

// Every ordered pair, asked in a random order and again, gets the answer a fresh trace gives; so
// does a cell that belongs to no world.
TEST(KeptGeometryTest, PathAnswersMatchAFreshTraceHoweverOftenAsked) {
    std::vector<CellDef> cells;
    Rng rng(9);
    for (int i = 0; i < 24; ++i)
        cells.emplace_back(static_cast<float>(rng.Range(-600, 600)), static_cast<float>(rng.Range(-340, 340)),
                           i % 4, 30.0f, 0.0f);
    const std::vector<ObstacleDef> obstacles{{0, 0, 40}, {-250, 120, 25}, {300, -90, 30}, {120, 200, 15}};
    World w(cells, obstacles);
    const int n = static_cast<int>(w.Cells.size());
    int blocked = 0;
    for (int ask = 0; ask < 3 * n * n; ++ask) {
        const Cell& a = w.Cells[rng.Next(n)];
        const Cell& b = w.Cells[rng.Next(n)];
        const bool expected = Traced(w, a, b);
        blocked += expected;
        ASSERT_EQ(w.PathBlocked(a, b), expected) << "cell " << a.Id << " to cell " << b.Id;
    }
    EXPECT_GT(blocked, 0) << "the field must have blocked paths to test anything";

    const Cell stranger(99, -600, 0, Fac::Player, 30, 0);
    for (const Cell& c : w.Cells) {
        EXPECT_EQ(w.PathBlocked(stranger, c), Traced(w, stranger, c)) << c.Id;
        EXPECT_EQ(w.PathBlocked(c, stranger), Traced(w, c, stranger)) << c.Id;
    }
}

// An attached tentacle longer than its span is cut back to the span the step works out; that must
// be Span() exactly for every pair of tiers, also when the tiers change while the tentacle lives.
TEST(KeptGeometryTest, TheStepsSpanIsSpanForEveryPairOfTiers) {
    const float energies[] = {10.0f, 60.0f, 120.0f};  // one per tier
    for (int s = 0; s < 3; ++s) {
        for (int d = 0; d < 3; ++d) {
            World w(std::vector<CellDef>{{-173.3f, 11.7f, Fac::Player, 120, 0},
                                         {241.9f, -57.1f, Fac::Player, 10, 0}});
            Cell& src = w.Cells[0];
            Cell& dst = w.Cells[1];
            Tentacle& t = Testing::PlaceAttached(w, src, dst);
            for (auto [cell, e] : {std::pair{&src, energies[s]}, std::pair{&dst, energies[d]}}) {
                cell->Energy = e;
                cell->UpdateTier(true);
            }
            ASSERT_EQ(src.Tier(), s);
            ASSERT_EQ(dst.Tier(), d);
            t.Len = t.Span() + 3.0f;
            w.Update(1e-4f);
            ASSERT_EQ(t.State, TState::Attached) << s << "/" << d;
            EXPECT_EQ(t.Len, t.Span()) << "tiers " << s << "/" << d;
        }
    }
}

}  // namespace
}  // namespace Ovalisk::Core
