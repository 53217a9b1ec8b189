/*
 * Checks what starting a match does: which screen opens, what is paid in items and stamina, and
 * how the world differs from the level definition. StartLevel is used where the app must decide
 * between playing, preparing and refusing. BeginMatch takes a filled-in Match directly and skips
 * the preparation screen. World cells are compared with the definition by index, so both lists
 * have to keep the same order.
 */
#include <gtest/gtest.h>

#include "app/shell/App.h"
#include "core/AIController.h"
#include "core/Fac.h"
#include "core/Levels.h"
#include "core/World.h"
#include "game/match/GameView.h"
#include "game/progress/Items.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "game/progress/Stamina.h"
#include "tests/app/shell/AppFixture.h"

namespace Ovalisk::UI::Testing {
namespace {

using Core::Fac;

TEST(AppAid, EnemiesStartWithThreeFifthsOfTheirEnergy) {
    Core::LevelDef d;
    d.Name = "t";
    d.Par = 90;
    d.Cells = {Core::CellDef(0, 0, Fac::Red, 1, 0),     Core::CellDef(1, 0, Fac::Orange, 25, 0),
               Core::CellDef(2, 0, Fac::Red, 10, 0),    Core::CellDef(3, 0, Fac::Neutral, 25, 0),
               Core::CellDef(4, 0, Fac::Player, 25, 0), Core::CellDef(5, 0, Fac::Red, 12.5f, 0)};
    const Core::LevelDef aid = App::AidVersion(d);
    // Only the enemy cells are scaled by 0.6, to whole numbers: 25 gives 15, 10 gives 6, 12.5
    // gives 7.5 and then 8. A cell of 1 gives 0.6 and ends at 1, so it is not emptied. Neutral and
    // player cells keep their 25.
    const float expected[] = {1, 15, 6, 25, 25, 8};
    ASSERT_EQ(aid.Cells.size(), d.Cells.size());
    for (size_t i = 0; i < d.Cells.size(); ++i) EXPECT_EQ(aid.Cells[i].E, expected[i]) << i;
    EXPECT_EQ(aid.Name, d.Name);
    EXPECT_EQ(aid.Par, d.Par);
}

TEST_F(AppTest, ThePreparationScreenComesFromTheSixthLevelOn) {
    Game::Save::Data().itemGiftShown = true;
    // Levels are indexed from 0, so 4 is the fifth level and 5 the sixth.
    EXPECT_FALSE(App::PrepEnabled(4));
    EXPECT_TRUE(App::PrepEnabled(5));
    app->StartLevel(4, false);
    ASSERT_NE(app->View(), nullptr);
    EXPECT_FALSE(app->View()->Demo()) << "level 5 starts at once";
    EXPECT_EQ(app->CurrentMatch()->Level, 4);

    app->StartLevel(5, false);
    EXPECT_EQ(app->ScreenName(), "prep");
    // The same call that opened the preparation screen now goes straight into the match.
    Game::Save::Data().skipPrep = true;
    EXPECT_FALSE(App::PrepEnabled(5));
    app->StartLevel(5, false);
    EXPECT_EQ(app->CurrentMatch()->Level, 5);
    EXPECT_NE(app->ScreenName(), "prep");
}

TEST_F(AppTest, AMatchConsumesItsItemsAndAppliesThem) {
    Game::Items::Add(Game::Items::Boost, 1);
    Game::Items::Add(Game::Items::Scout, 2);
    // Past the first ten levels, which are free, so this start costs a point.
    const int level = 12;
    const int stamina = Game::Stamina::Value();
    App::Match m;
    m.Level = level;
    m.Items = {Game::Items::Boost, Game::Items::Scout};
    app->BeginMatch(m);
    EXPECT_EQ(Game::Items::Have(Game::Items::Boost), 0);
    EXPECT_EQ(Game::Items::Have(Game::Items::Scout), 1);
    EXPECT_EQ(Game::Stamina::Value(), stamina - 1);
    EXPECT_TRUE(app->CurrentMatch()->Spent);

    Game::GameView* view = app->View();
    ASSERT_NE(view, nullptr);
    const Core::LevelDef& def = Core::Levels::All()[level];
    const auto cells = view->World()->Cells;
    for (size_t i = 0; i < def.Cells.size(); ++i) {
        const float start = def.Cells[i].E;
        // The boost gives each player cell 20 more, but no more than it can hold: a cell starting
        // at 30 with a Max of 40 ends at 40, not 50. All other cells must keep their defined
        // energy.
        if (def.Cells[i].F == Fac::Player)
            EXPECT_FLOAT_EQ(cells[i].Energy, std::min(cells[i].Max(), start + 20)) << i;
        else
            EXPECT_FLOAT_EQ(cells[i].Energy, start) << i;
    }
    for (const auto& ai : view->AIs()) EXPECT_TRUE(ai->Telegraph) << "the scout shows every opponent's intents";
}

TEST_F(AppTest, AnAidedMatchPlaysTheEasierLevelOnce) {
    App::Match m;
    m.Level = 7;
    m.Aid = true;
    app->BeginMatch(m);
    // The expected energies come from AidVersion itself, whose numbers have their own test; here
    // it matters that BeginMatch plays that version.
    const Core::LevelDef aid = App::AidVersion(Core::Levels::All()[7]);
    const auto cells = app->View()->World()->Cells;
    for (size_t i = 0; i < aid.Cells.size(); ++i) EXPECT_FLOAT_EQ(cells[i].Energy, aid.Cells[i].E) << i;
    for (const auto& ai : app->View()->AIs()) EXPECT_FLOAT_EQ(ai->SlowK, 1.4f);
    // -1 stands for no level.
    EXPECT_EQ(app->AidLevel(), -1) << "the aid is used up";
}

TEST_F(AppTest, NoStaminaStartsNoMatch) {
    Game::Save::Data().stamina = 0;
    // Index 15 needs a point and index 3 does not, so with the same empty stamina only the second
    // call starts a match.
    app->StartLevel(15, true);
    EXPECT_FALSE(app->CurrentMatch());
    app->StartLevel(3, true);
    EXPECT_TRUE(app->CurrentMatch()) << "the first ten levels cost nothing";
}

}  // namespace
}  // namespace Ovalisk::UI::Testing
