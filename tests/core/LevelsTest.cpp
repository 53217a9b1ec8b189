/*
 * Holds the level catalogue to fixed tables and to layout rules that apply to the whole of it. The
 * levels are looked at in two forms: as written, and as played after the balance has changed
 * computer energies, difficulties and par values. Both forms keep the same order of levels and
 * cells, so the tests match them by index. Further tests check that the hints fit their fields,
 * and try the balance rule and the record shorthands on small levels made up on the spot.
 */
#include "core/Levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/Cfg.h"
#include "core/Fac.h"
#include "core/Geo.h"
#include "core/LevelBalance.h"

using namespace Ovalisk::Core;

namespace {

// The one capacity the catalogue gives to hard shells; a Cap of 0 marks an ordinary cell.
constexpr float ShellCap = 20;

// What the catalogue promises about each level: name, cells, obstacles (0 for none), whether
// orange plays too, whether hard shells appear, and the computer difficulties as played.
struct Row {
    const char* Name;
    int Cells;
    int Obstacles;
    bool Orange;
    bool Shells;
    int RedPlayed;
    int OrangePlayed;  // -1 without orange
};

// The difficulties as written in the table, before the balance raises them.
struct Written {
    int Red;
    int Orange;
};

// The position in the array is the level number, counted from 0, so reordering levels means
// reordering this table and WrittenAI with it.
const std::array<Row, 50> Rows = {{
    {"初次接触", 4, 0, false, false, 0, -1}, {"割断", 5, 0, false, false, 0, -1},
    {"支援", 6, 0, false, false, 1, -1},     {"对撞", 7, 0, false, false, 1, -1},
    {"障碍", 6, 3, false, false, 1, -1},     {"分岔", 7, 0, false, false, 2, -1},
    {"抢占中心", 7, 0, false, false, 1, -1}, {"两线作战", 7, 0, false, false, 0, -1},
    {"绕行", 7, 3, false, false, 2, -1},     {"湿地之王", 9, 0, false, false, 1, -1},
    {"硬壳菌", 8, 0, false, true, 0, -1},    {"酸雨", 7, 2, false, false, 1, -1},
    {"隘口", 7, 4, false, false, 1, -1},     {"毒泉", 6, 3, false, true, 2, -1},
    {"深渊回廊", 8, 4, false, false, 2, -1}, {"硬壳阵", 8, 0, false, true, 2, -1},
    {"接力", 4, 0, false, true, 0, -1},      {"双桥", 8, 3, false, false, 2, -1},
    {"断崖", 8, 3, false, false, 2, -1},     {"深渊之口", 9, 3, false, true, 2, -1},
    {"三方混战", 8, 0, true, false, 2, 2},   {"渔翁得利", 7, 0, true, false, 2, 2},
    {"夹缝", 7, 0, true, false, 1, 1},       {"寄生", 11, 0, true, true, 1, 2},
    {"城墙", 8, 6, true, false, 1, 1},       {"硬壳之城", 11, 0, true, true, 1, 1},
    {"背靠背", 9, 0, true, false, 1, 1},     {"三角", 7, 0, true, false, 3, 2},
    {"拥挤街区", 13, 0, true, true, 2, 2},   {"寄生之王", 10, 2, true, false, 2, 2},
    {"包围", 9, 0, false, false, 1, -1},     {"以少胜多", 7, 0, false, false, 1, -1},
    {"突围", 9, 0, false, false, 1, -1},     {"孤岛", 7, 4, false, false, 1, -1},
    {"耐药株", 7, 0, false, false, 2, -1},   {"时间赛跑", 9, 0, false, false, 3, -1},
    {"硬壳封锁", 9, 0, false, true, 2, -1},  {"反扑", 9, 0, false, false, 2, -1},
    {"双线压制", 8, 0, true, false, 2, 2},   {"耐药实验室", 9, 3, false, true, 2, -1},
    {"决战", 10, 2, true, false, 2, 2},      {"感染扩散", 10, 0, false, false, 3, -1},
    {"病灶外围", 8, 3, false, false, 3, -1}, {"血管迷宫", 8, 6, true, false, 3, 3},
    {"宿主", 9, 0, false, false, 3, -1},     {"硬壳军团", 9, 0, false, true, 3, -1},
    {"连锁反应", 9, 0, true, false, 2, 3},   {"围城", 9, 0, false, false, 3, -1},
    {"最后防线", 9, 3, true, false, 3, 2},   {"零号病灶", 11, 4, true, true, 3, 3},
}};

// Ten levels to a line, in the order of Rows. Level 5 shows the difference between the two: red is
// written as 0 here and stands as 2 in Rows.
const std::array<Written, 50> WrittenAI = {{
    {0, -1}, {0, -1}, {1, -1}, {1, -1}, {1, -1}, {0, -1}, {0, -1}, {0, -1}, {1, -1}, {1, -1},
    {0, -1}, {1, -1}, {1, -1}, {1, -1}, {1, -1}, {1, -1}, {0, -1}, {2, -1}, {1, -1}, {2, -1},
    {1, 1},  {1, 1},  {1, 1},  {0, 1},  {1, 1},  {1, 1},  {1, 1},  {2, 1},  {1, 1},  {2, 2},
    {1, -1}, {1, -1}, {1, -1}, {1, -1}, {1, -1}, {2, -1}, {1, -1}, {2, -1}, {2, 2},  {2, -1},
    {2, 2},  {3, -1}, {3, -1}, {2, 2},  {3, -1}, {3, -1}, {2, 3},  {3, -1}, {3, 2},  {3, 3},
}};

bool IsComputer(int f) {
    return f == Fac::Red || f == Fac::Orange;
}

// The largest a cell can ever get on the field.
float FullRadius(const CellDef& c) {
    // A shell holds 20 at most and so never gets to the 50 that the next tier needs; its radius
    // stays 24. Any other cell can grow into the last tier, with radius 37.
    return c.Cap > 0 ? Cfg::Tiers[0].Radius : Cfg::Tiers[2].Radius;
}

bool Blocked(const LevelDef& level, const CellDef& a, const CellDef& b) {
    return std::any_of(level.Obstacles.begin(), level.Obstacles.end(), [&](const ObstacleDef& o) {
        // The comparison is strict: a line that passes at exactly the radius plus the margin is
        // still open.
        return Geo::SegPointDist(a.X, a.Y, b.X, b.Y, o.X, o.Y) < o.R + Cfg::ObstacleMargin;
    });
}

int CountOf(const LevelDef& level, int f) {
    return static_cast<int>(
        std::count_if(level.Cells.begin(), level.Cells.end(), [f](const CellDef& c) { return c.F == f; }));
}

float MaxPlayerX(const LevelDef& level) {
    // Lies far left of any cell, so the first player cell replaces it. A level without player
    // cells would return it unchanged.
    float x = -1e9f;
    for (const CellDef& c : level.Cells)
        if (c.F == Fac::Player) x = std::max(x, c.X);
    return x;
}

float MinComputerX(const LevelDef& level) {
    // The counterpart on the far right, returned unchanged if the level has no computer cells.
    float x = 1e9f;
    for (const CellDef& c : level.Cells)
        if (IsComputer(c.F)) x = std::min(x, c.X);
    return x;
}

class LevelsTest : public ::testing::Test {
protected:
    // A reference, not a copy, because the first test compares addresses to see that one array is
    // shared.
    const std::vector<LevelDef>& all = Levels::All();
    // Built anew for each test and not run through Balance here, so it keeps the energies and
    // difficulties from before the balance.
    const std::vector<LevelDef> written = Levels::Build();
};

TEST_F(LevelsTest, AllIsOneBalancedArrayOfFifty) {
    ASSERT_EQ(all.size(), 50u);
    // Asking again, or through Raw, must hand out the very same array. A second array could be
    // balanced a second time or not at all.
    EXPECT_EQ(&Levels::All(), &all);
    EXPECT_EQ(&Levels::Raw(), &all);
    // Balancing twice would take level 19's red shell from 20 to 7 and then to 3.
    EXPECT_EQ(all[19].Cells[4].E, 7);
    // Balance changes the list it is given, and written is still needed unchanged, so the work is
    // done on a copy.
    std::vector<LevelDef> copy = written;
    Levels::Balance(copy);
    for (size_t i = 0; i < all.size(); ++i) {
        // Stops here on a mismatch, since the inner loop uses one index for both lists.
        ASSERT_EQ(copy[i].Cells.size(), all[i].Cells.size());
        for (size_t k = 0; k < all[i].Cells.size(); ++k) EXPECT_EQ(copy[i].Cells[k].E, all[i].Cells[k].E);
        EXPECT_EQ(copy[i].Par, all[i].Par);
    }
}

TEST_F(LevelsTest, EveryLevelHasItsNameCountsAndComputers) {
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        const LevelDef& level = all[i];
        const Row& row = Rows[i];
        EXPECT_EQ(level.Name, row.Name);
        EXPECT_EQ(static_cast<int>(level.Cells.size()), row.Cells);
        EXPECT_EQ(static_cast<int>(level.Obstacles.size()), row.Obstacles);
        // The par in play comes from the balance table under the level's own index.
        EXPECT_EQ(level.Par, LevelBalance::Par[i]);
        EXPECT_EQ(level.Puzzle, i == 16);
        // The entry count has to be right before AI[1] is read below. Red comes first and orange,
        // where it plays, second.
        ASSERT_EQ(level.AI.size(), row.Orange ? 2u : 1u);
        EXPECT_EQ(level.AI[0].Faction, Fac::Red);
        EXPECT_EQ(level.AI[0].Difficulty, row.RedPlayed);
        // Checked beside the played value, so a change in the table cannot hide behind a change in
        // the balance.
        EXPECT_EQ(written[i].AI[0].Difficulty, WrittenAI[i].Red);
        EXPECT_GT(CountOf(level, Fac::Red), 0);
        if (row.Orange) {
            EXPECT_EQ(level.AI[1].Faction, Fac::Orange);
            EXPECT_EQ(level.AI[1].Difficulty, row.OrangePlayed);
            EXPECT_EQ(written[i].AI[1].Difficulty, WrittenAI[i].Orange);
            // A listed computer needs cells to play with, and in the other branch orange cells
            // without a computer are refused.
            EXPECT_GT(CountOf(level, Fac::Orange), 0);
        } else {
            EXPECT_EQ(CountOf(level, Fac::Orange), 0);
        }
        const int players = CountOf(level, Fac::Player);
        EXPECT_GE(players, 1);
        EXPECT_LE(players, 3);
        EXPECT_LE(level.Obstacles.size(), 6u);
    }
}

TEST_F(LevelsTest, CatalogueTotals) {
    size_t cells = 0, obstacles = 0;
    for (const LevelDef& level : all) {
        cells += level.Cells.size();
        obstacles += level.Obstacles.size();
    }
    // These are the sums of the Cells and Obstacles columns in Rows. Adding a cell to a level
    // means changing its row and this total.
    EXPECT_EQ(cells, 404u);
    EXPECT_EQ(obstacles, 61u);
}

TEST_F(LevelsTest, HardShellsOnlyWhereNamedAndNeverOrange) {
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        int shells = 0;
        for (const CellDef& c : all[i].Cells) {
            EXPECT_TRUE(c.Cap == 0 || c.Cap == ShellCap) << c.Cap;
            if (c.Cap == 0) continue;
            ++shells;
            EXPECT_NE(c.F, Fac::Orange);
            // A shell must not start with more than it can hold, also after the balance has raised
            // energies.
            EXPECT_LE(c.E, ShellCap);
        }
        // Works both ways: a level marked for shells must have one, and an unmarked level must
        // have none.
        EXPECT_EQ(shells > 0, Rows[i].Shells);
    }
    // Level 16 is the puzzle, and there even the player's cells are shells.
    for (const CellDef& c : all[16].Cells) EXPECT_EQ(c.Cap, ShellCap);
}

TEST_F(LevelsTest, WrittenEnergiesAndBounds) {
    for (size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        for (const CellDef& c : written[i].Cells) {
            EXPECT_GE(c.E, 4);
            EXPECT_LE(c.E, 120);
            // The table is written in whole numbers. Fractions come up only inside the balance,
            // which rounds them away again.
            EXPECT_EQ(c.E, std::floor(c.E));
            EXPECT_GE(c.X, -500);
            EXPECT_LE(c.X, 540);
            EXPECT_GE(c.Y, -240);
            EXPECT_LE(c.Y, 230);
            // Relies on the faction numbers being consecutive, with Neutral the lowest and Count
            // one past the last.
            EXPECT_GE(c.F, Fac::Neutral);
            EXPECT_LT(c.F, Fac::Count);
        }
        for (const ObstacleDef& o : written[i].Obstacles) {
            EXPECT_GE(o.X, -370);
            EXPECT_LE(o.X, 370);
            EXPECT_GE(o.Y, -200);
            EXPECT_LE(o.Y, 210);
            EXPECT_GT(o.R, 0);
        }
    }
}

// The player starts on the left, every computer cell lies right of every player cell, each
// computer faction's energy is centred right of the middle, and obstacles stand between the camps.
TEST_F(LevelsTest, PlayerLeftComputerRightObstaclesBetween) {
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        const LevelDef& level = all[i];
        const float playerX = MaxPlayerX(level);
        const float computerX = MinComputerX(level);
        EXPECT_LT(playerX, 0);
        EXPECT_GT(computerX, playerX);
        for (int f : {Fac::Red, Fac::Orange}) {
            // The centre is the mean of X weighted by energy, so single cells may lie left of the
            // middle. A cell of 30 at -100 and one of 60 at 200 give (-3000 + 12000) / 90 = 100,
            // which passes.
            float energy = 0, moment = 0;
            for (const CellDef& c : level.Cells) {
                if (c.F != f) continue;
                energy += c.E;
                moment += c.E * c.X;
            }
            // Levels without orange have no energy to divide by, so they are passed over.
            if (energy > 0) {
                EXPECT_GE(moment / energy, 0) << "faction " << f;
            }
        }
        for (const ObstacleDef& o : level.Obstacles) {
            // Only the obstacle's centre has to lie between the camps; its radius is not counted
            // here.
            EXPECT_GT(o.X, playerX);
            EXPECT_LT(o.X, computerX);
        }
    }
}

// Cells never touch even at full size, obstacles never cover a cell, and every cell can be
// reached from the player's first cell by a chain of unblocked links.
TEST_F(LevelsTest, LayoutsLeaveRoomAndPaths) {
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        const LevelDef& level = all[i];
        const auto& cells = level.Cells;
        for (size_t a = 0; a < cells.size(); ++a) {
            // Starting after a looks at each pair once and never compares a cell with itself.
            for (size_t b = a + 1; b < cells.size(); ++b) {
                const float d = std::hypot(cells[a].X - cells[b].X, cells[a].Y - cells[b].Y);
                // Full sizes are used because cells grow during play. Two ordinary cells need 37 +
                // 37 + 10 = 84 between their centres, an ordinary cell and a shell 71, two shells
                // 58.
                EXPECT_GE(d, FullRadius(cells[a]) + FullRadius(cells[b]) + 10) << a << " " << b;
            }
            for (const ObstacleDef& o : level.Obstacles) {
                const float d = std::hypot(cells[a].X - o.X, cells[a].Y - o.Y);
                // The margin is the one Blocked adds. Without it a cell could sit so close to an
                // obstacle that each line from it would count as blocked.
                EXPECT_GE(d, o.R + FullRadius(cells[a]) + Cfg::ObstacleMargin) << "cell " << a;
            }
        }
        const auto first =
            std::find_if(cells.begin(), cells.end(), [](auto& c) { return c.F == Fac::Player; });
        // Without a player cell the index worked out below would lie one past the end of reached.
        ASSERT_NE(first, cells.end());
        std::vector<bool> reached(cells.size(), false);
        // Holds the cells that are reached but not yet looked at from. The owner of a cell and the
        // length of a link play no part; only obstacles stop the search.
        std::vector<size_t> open = {static_cast<size_t>(first - cells.begin())};
        reached[open[0]] = true;
        while (!open.empty()) {
            const size_t a = open.back();
            open.pop_back();
            for (size_t b = 0; b < cells.size(); ++b) {
                if (reached[b] || Blocked(level, cells[a], cells[b])) continue;
                // Marked when it is added, not when it is taken out, so a cell enters the list
                // once at most and the loop comes to an end.
                reached[b] = true;
                open.push_back(b);
            }
        }
        for (size_t k = 0; k < cells.size(); ++k) EXPECT_TRUE(reached[k]) << "cell " << k << " cut off";
    }
}

TEST_F(LevelsTest, HintsAsWritten) {
    const std::vector<std::pair<int, std::string>> hints = {
        {0, "按住绿色细胞，拖到灰色细胞上松开，伸出触手"},
        {1, "划过自己的触手再松手：切点前段冲向目标，后段收回"},
        {2, "触手连向自己的细胞，可以源源不断地输送兵力"},
        {3, "敌人连着你时反连回去，两边会在中点顶住，割断才能打破僵局"},
        {4, "触手无法穿过障碍物，换个角度绕过去"},
        {6, "中间的大细胞长得快，先抢到手"},
        {10, "带硬壳的细胞长不大，最多只能存 20 兵"},
        {15, "硬壳菌兵力少，割断冲锋一口就能吃掉"},
        {16, "一个细胞够不着？让伙伴在它伸触手时切断支援，把兵力接力送过去"},
        {21, "红菌和橙菌也是死对头，让它们先打"},
        {32, "被围住时，先集中兵力打穿一个缺口"},
        {34, "大细胞很难啃，几条触手同时割断，冲锋叠加"},
        {36, "硬壳菌存不下多少兵，靠割断把兵力接力送出去"},
        {44, "中间的宿主细胞兵力最多，谁拿下它谁就赢了一半"},
    };
    // Collects the levels that have a hint, so the last loop can insist that the others have none.
    std::set<int> withHint;
    for (const auto& [index, text] : hints) {
        withHint.insert(index);
        // Has to stop the test, because the next line reads the text out of the optional.
        ASSERT_TRUE(all[index].Hint.has_value()) << index;
        EXPECT_EQ(*all[index].Hint, text);
    }
    for (size_t i = 0; i < all.size(); ++i)
        if (!withHint.count(static_cast<int>(i))) {
            EXPECT_FALSE(all[i].Hint.has_value()) << i;
        }
}

// What each hint tells the player must be so on its field.
TEST_F(LevelsTest, HintsAreTrueOfTheirLayouts) {
    // Gives 0 when no cell fits the condition.
    auto maxEnergy = [](const LevelDef& l, std::function<bool(const CellDef&)> pick) {
        float e = 0;
        for (const CellDef& c : l.Cells)
            if (pick(c)) e = std::max(e, c.E);
        return e;
    };
    auto centreCell = [](const LevelDef& l) {
        // Nearest to the origin, which is the middle of the field; of two equally near cells the
        // first one wins. The level must have at least one cell, since the result is read at once.
        return *std::min_element(l.Cells.begin(), l.Cells.end(), [](auto& a, auto& b) {
            return std::hypot(a.X, a.Y) < std::hypot(b.X, b.Y);
        });
    };
    auto any = [](const LevelDef& l, std::function<bool(const CellDef&)> pick) {
        return std::any_of(l.Cells.begin(), l.Cells.end(), pick);
    };
    // Level 2: there is an own cell to feed.
    EXPECT_GE(CountOf(all[2], Fac::Player), 2);
    // Level 4: the obstacles stand across the straight line from the player to red.
    EXPECT_TRUE(Blocked(all[4], all[4].Cells[0], all[4].Cells[4]));
    // Level 6: the middle cell is the biggest neutral.
    const CellDef middle6 = centreCell(all[6]);
    EXPECT_EQ(middle6.F, Fac::Neutral);
    // The hint speaks of a big cell, so no neutral may hold more than the one in the middle.
    EXPECT_EQ(middle6.E, maxEnergy(all[6], [](auto& c) { return c.F == Fac::Neutral; }));
    // Tier 1 begins at 50, so the cell is already above the smallest size when the level starts.
    EXPECT_GE(Cfg::TierOf(middle6.E), 1);
    // Level 10 and 15: shells are there, and a red shell is small enough for one burst.
    EXPECT_TRUE(any(all[10], [](auto& c) { return c.Cap == ShellCap; }));
    // Being a shell is enough to keep it small: its energy cannot exceed 20.
    EXPECT_TRUE(any(all[15], [](auto& c) { return c.Cap == ShellCap && c.F == Fac::Red; }));
    // Level 21: every red cell is nearer to an orange cell than to any player cell.
    const LevelDef& l21 = all[21];
    for (const CellDef& r : l21.Cells) {
        if (r.F != Fac::Red) continue;
        // Both start beyond any real distance. The level has orange and player cells, so both get
        // replaced before they are compared.
        float toOrange = 1e9f, toPlayer = 1e9f;
        for (const CellDef& c : l21.Cells) {
            const float d = std::hypot(r.X - c.X, r.Y - c.Y);
            if (c.F == Fac::Orange) toOrange = std::min(toOrange, d);
            if (c.F == Fac::Player) toPlayer = std::min(toPlayer, d);
        }
        EXPECT_LT(toOrange, toPlayer);
    }
    // Level 32: red cells stand above, below and in front of the player.
    const LevelDef& l32 = all[32];
    // The three ranges of Y do not overlap, so three different red cells are needed. All of them
    // stand in the left half, where the player starts.
    EXPECT_TRUE(any(l32, [](auto& c) { return c.F == Fac::Red && c.X < 0 && c.Y > 100; }));
    EXPECT_TRUE(any(l32, [](auto& c) { return c.F == Fac::Red && c.X < 0 && c.Y < -100; }));
    EXPECT_TRUE(any(l32, [](auto& c) { return c.F == Fac::Red && c.X < 0 && std::abs(c.Y) < 50; }));
    // Level 34: the big red cell holds more than twice any player cell, and there are several
    // player cells to cut together.
    EXPECT_GT(maxEnergy(all[34], [](auto& c) { return c.F == Fac::Red; }),
              2 * maxEnergy(all[34], [](auto& c) { return c.F == Fac::Player; }));
    EXPECT_GE(CountOf(all[34], Fac::Player), 2);
    // Level 36: every red cell but the one at the back is a shell, and shells lie between the camps.
    int redShells36 = 0, neutralShells36 = 0;
    for (const CellDef& c : all[36].Cells) {
        // Picks the red cells in front: those less than 100 to the right of the leftmost computer
        // cell. With that one at x = 50, red cells up to just under 150 would have to be shells.
        if (c.F == Fac::Red && c.X < MinComputerX(all[36]) + 100) {
            EXPECT_EQ(c.Cap, ShellCap);
        }
        // Adds 1 when both conditions hold and 0 otherwise.
        redShells36 += c.F == Fac::Red && c.Cap == ShellCap;
        neutralShells36 += c.F == Fac::Neutral && c.Cap == ShellCap;
    }
    EXPECT_GE(redShells36, 3);
    EXPECT_GE(neutralShells36, 2);
    // Level 44: the host in the middle holds more than any other cell.
    const CellDef host = centreCell(all[44]);
    EXPECT_EQ(host.F, Fac::Neutral);
    // This alone would let another cell hold just as much; the count of exactly 1 that follows
    // rules out a tie.
    EXPECT_EQ(host.E, maxEnergy(all[44], [](auto&) { return true; }));
    EXPECT_EQ(
        std::count_if(all[44].Cells.begin(), all[44].Cells.end(), [&](auto& c) { return c.E == host.E; }), 1);
}

TEST_F(LevelsTest, BalanceResultsOfTheTable) {
    // Level 19: the red shell of 20 and the red cells of 50.
    for (size_t k = 0; k < written[19].Cells.size(); ++k) {
        // Cells are chosen by their energy as written, because afterwards a 7 no longer tells what
        // it came from. The index k finds the same cell in the balanced list.
        const CellDef& w = written[19].Cells[k];
        if (w.F != Fac::Red) continue;
        if (w.Cap > 0 && w.E == 20) {
            // 20 to 7 and 50 to 17 both fit a factor of about a third. Applied again to 7 it would
            // give a little over 2, which the lower limit lifts to 3.
            EXPECT_EQ(all[19].Cells[k].E, 7);
        }
        if (w.E == 50) {
            EXPECT_EQ(all[19].Cells[k].E, 17);
        }
    }
    // Makes sure the loop above really met a shell of 20; without one its check would pass without
    // testing anything.
    EXPECT_TRUE(std::any_of(written[19].Cells.begin(), written[19].Cells.end(),
                            [](auto& c) { return c.F == Fac::Red && c.Cap > 0 && c.E == 20; }));
    // Level 47: every red cell of 35 starts at 10 (0.3 × 35 = 10.5, half to even).
    int red35 = 0;
    for (size_t k = 0; k < written[47].Cells.size(); ++k) {
        if (written[47].Cells[k].F != Fac::Red || written[47].Cells[k].E != 35) continue;
        // Counted so that the test fails if the table no longer has such a cell, instead of
        // passing with nothing compared.
        ++red35;
        EXPECT_EQ(all[47].Cells[k].E, 10);
    }
    EXPECT_GT(red35, 0);
    // Level 5: 1.02 × 25 = 25.5 gives 26, and the table's difficulty 0 plays as 2.
    for (size_t k = 0; k < written[5].Cells.size(); ++k)
        if (written[5].Cells[k].F == Fac::Red && written[5].Cells[k].E == 25) {
            EXPECT_EQ(all[5].Cells[k].E, 26);
        }
    EXPECT_EQ(all[5].AI[0].Difficulty, 2);
    // Neutral and player cells keep their energies everywhere.
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t k = 0; k < all[i].Cells.size(); ++k)
            if (!IsComputer(all[i].Cells[k].F)) {
                EXPECT_EQ(all[i].Cells[k].E, written[i].Cells[k].E);
            }
}

// Edge cases of the balance rule on levels made for the purpose.
TEST(LevelBalanceRule, RoundsClampsAndRaises) {
    // The balance looks up its numbers by the level's position. The list therefore has the full
    // length, and each case sits at the index whose factor it needs.
    std::vector<LevelDef> levels(50);
    // Level 47 has the factor 0.3. The orange cell of 1 would come to 0.3 and end at 0 without the
    // lower limit, and the shell of 20 gives 6. The player and neutral cells of 35 are there to
    // show that they stay as they are.
    levels[47].Cells = {Levels::C(0, 0, Fac::Red, 35), Levels::C(0, 0, Fac::Orange, 1),
                        Levels::S(0, 0, Fac::Red, 20), Levels::C(0, 0, Fac::Player, 35),
                        Levels::C(0, 0, Fac::Neutral, 35)};
    levels[47].AI = {Levels::A(Fac::Red, 3)};
    levels[49].Cells = {Levels::C(0, 0, Fac::Orange, 50)};
    // Twice the energy would not fit into the shell: 1.99 × 20 is 39.8, almost double its
    // capacity.
    levels[10].Cells = {Levels::S(0, 0, Fac::Red, 20)};
    // One computer with room to rise and one already at the top, so both the raise and its limit
    // show.
    levels[43].AI = {Levels::A(Fac::Red, 2), Levels::A(Fac::Orange, 3)};
    // An unlikely starting value, to show that the par is replaced from the table and not
    // adjusted.
    levels[6].Par = 999;
    levels[5].Cells = {Levels::C(0, 0, Fac::Red, 25)};
    Levels::Balance(levels);
    // 1.02 × 25 is 25.5 only when worked out in 32-bit floats, and the half goes to the even 26.
    EXPECT_EQ(levels[5].Cells[0].E, 26);
    EXPECT_EQ(levels[47].Cells[0].E, 10);  // 10.5 goes to the even neighbour
    EXPECT_EQ(levels[47].Cells[1].E, 3);   // never below 3
    EXPECT_EQ(levels[47].Cells[2].E, 6);
    EXPECT_EQ(levels[47].Cells[3].E, 35);
    EXPECT_EQ(levels[47].Cells[4].E, 35);
    EXPECT_EQ(levels[49].Cells[0].E, 18);  // 0.37 × 50 = 18.5 -> 18
    EXPECT_EQ(levels[10].Cells[0].E, 20);  // 1.99 × 20 is held to the shell's capacity
    EXPECT_EQ(levels[43].AI[0].Difficulty, 3);
    EXPECT_EQ(levels[43].AI[1].Difficulty, 3);  // raised but never above 3
    EXPECT_EQ(levels[47].AI[0].Difficulty, 3);
    EXPECT_EQ(levels[6].Par, 255);
}

TEST(LevelBalanceRule, ShortAndLongCataloguesAreSafe) {
    // Shorter than the balance tables, so the loop has to end with the list and not with the
    // tables.
    std::vector<LevelDef> shortList(3);
    shortList[2].Cells = {Levels::C(0, 0, Fac::Red, 10)};
    // Balance returns the list it was given, so a call can be passed on without a copy.
    EXPECT_EQ(&Levels::Balance(shortList), &shortList);
    EXPECT_EQ(shortList[2].Cells[0].E, 10);
    // No par was set for this level; the 90 was filled in by the balance, which shows that short
    // lists are still processed.
    EXPECT_EQ(shortList[2].Par, 90);
    std::vector<LevelDef> longList(60);
    // Index 55 lies past the 50 entries of the tables, so the level has to keep both its energy
    // and its par.
    longList[55].Cells = {Levels::C(0, 0, Fac::Red, 10)};
    longList[55].Par = 42;
    Levels::Balance(longList);
    EXPECT_EQ(longList[55].Cells[0].E, 10);
    EXPECT_EQ(longList[55].Par, 42);
}

TEST(LevelRecords, ShorthandsBuildTheRecords) {
    // The obstacles, the hint and the puzzle mark may be left out; then there are no obstacles, no
    // hint and no puzzle.
    const LevelDef none = Levels::L("x", 10, {Levels::A(Fac::Red, 1)}, {Levels::C(1, 2, Fac::Player, 30)});
    EXPECT_TRUE(none.Obstacles.empty());
    EXPECT_FALSE(none.Hint.has_value());
    EXPECT_FALSE(none.Puzzle);
    // The shorthand stores 40 although a shell holds only 20. The record is not clamped; that
    // happens when a Cell is built from such numbers.
    const CellDef shell = Levels::S(-5, 6, Fac::Neutral, 40);
    EXPECT_EQ(shell.X, -5);
    EXPECT_EQ(shell.Y, 6);
    EXPECT_EQ(shell.F, Fac::Neutral);
    EXPECT_EQ(shell.E, 40);
    EXPECT_EQ(shell.Cap, ShellCap);
    EXPECT_EQ(Levels::C(0, 0, Fac::Red, 7).Cap, 0);
    // Empty lists of computers and cells are accepted here, so the optional parts can be tested on
    // their own.
    const LevelDef full = Levels::L("y", 20, {}, {}, std::vector{Levels::Ob(1, 2, 3)}, "tip", true);
    ASSERT_EQ(full.Obstacles.size(), 1u);
    EXPECT_EQ(full.Obstacles[0].R, 3);
    // An empty optional never equals a text, so this also checks that the hint is there.
    EXPECT_EQ(full.Hint, "tip");
    EXPECT_TRUE(full.Puzzle);
}

}  // namespace
