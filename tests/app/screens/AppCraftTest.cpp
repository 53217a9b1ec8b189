/*
 * Tests the skin crafting screen by tapping its stepper and craft button, with purple as the main
 * example. The flow is to seed shards and store them, open the screen for a skin id, tap, and then
 * compare the panel with the save. Results that must outlast the session are read back from
 * storage, not from memory. The save and the equipped skin are global, so cases seed again and the
 * teardown puts the skin back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/App.h"
#include "game/draw/Theme.h"
#include "game/progress/Craft.h"
#include "game/progress/Meta.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/UIRect.h"
#include "tests/app/screens/TapFixture.h"
#include "ui/Anim.h"

namespace Ovalisk::UI::Testing {
namespace {

using Game::Craft;
using Platform::Node;

// Helpers read the panel as a player sees it, so the numbers checked are the displayed ones, not
// those of the crafting rules.
class AppCraftTest : public TapTest {
protected:
    void TearDown() override {
        // One test equips purple, and the skin is global state that would otherwise leak into
        // later tests.
        Game::Theme::SetSkin("green");
        TapTest::TearDown();
    }

    // A player past level 16 holding `own` purple shards and `wild` wild shards.
    static void Seed(int own, int wild, int unlocked = 17) {
        Game::SaveData& d = Game::Save::Data();
        d.consent = true;
        d.itemGiftShown = true;
        d.unlocked = unlocked;
        d.coins = 1000;
        Game::Meta::Set(d.shards, "purple", own);
        d.wildShards = wild;
        // Stored so that a later reload finds the seeded values and not an older save.
        Game::Save::Write();
    }

    void Open(const std::string& id) {
        app->ShowCraft(id);
        Seconds(0.6f);
    }

    Node* OnScreen(const std::string& name) const { return app->CurrentScreen().Find(name); }
    std::string Panel(const std::string& name) const { return TextIn(OnScreen("Craft Panel"), name); }
    std::string CraftLabel() const { return TextIn(OnScreen("Btn · 合成"), "Label"); }
    float CraftAlpha() const { return Anim::Group(OnScreen("Btn · 合成"))->Alpha; }
    // Parses the shown text, so a label that does not begin with a number throws and fails the
    // test.
    int Wild() const { return std::stoi(Panel("Value · 使用万能")); }

    // The save as a relaunch would read it.
    static Game::SaveData Stored() {
        Game::Save::Load();
        return Game::Save::Data();
    }

    // Crafts purple with what the stepper proposes and lets the celebration play out.
    void CraftPurple() {
        Seed(55, 20);
        Open("purple");
        ASSERT_TRUE(Tap(OnScreen("Btn · 合成")));
        ASSERT_EQ(Top(), "crafted");
        Seconds(2.6f);
    }
};

TEST_F(AppCraftTest, TheStepperStopsAtTheMissingShardsTheCapAndTheWildShardsHeld) {
    // Start is the smallest of the missing shards, the wild shards held and the cap. With 30 own
    // and 40 wild that is min(30, 40, 18) = 18, and 60 - 30 - 18 leaves 12 short. Own shards
    // beyond 60 need no wild ones, and the panel shows them as 60.
    struct Case {
        int Own;
        int Wild;
        int Start;
        const char* Label;
        bool Craftable;
    };
    // Purple needs 60 and takes at most 18 wild shards.
    const std::vector<Case> cases = {
        {55, 20, 5, "合成 · 暗黑紫", true},  // the missing five
        {30, 5, 5, "还差 25 片", false},     // all the wild shards held
        {30, 40, 18, "还差 12 片", false},   // the cap of 30 %
        {0, 0, 0, "还差 60 片", false},
        {72, 10, 0, "合成 · 暗黑紫", true},  // own shards enough on their own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("own " + std::to_string(c.Own) + ", wild " + std::to_string(c.Wild));
        Seed(c.Own, c.Wild);
        Open("purple");
        EXPECT_EQ(Wild(), c.Start);
        // The stepper already opens at its limit, so one more tap must change nothing.
        ASSERT_TRUE(Tap(OnScreen("Btn · plus")));
        EXPECT_EQ(Wild(), c.Start) << "a wild shard past the limit";
        EXPECT_EQ(CraftLabel(), c.Label);
        EXPECT_FLOAT_EQ(CraftAlpha(), c.Craftable ? 1 : 0.5f);
        EXPECT_EQ(Panel("Value · 构成"),
                  "专属 " + std::to_string(std::min(c.Own, 60)) + " + 万能 " + std::to_string(c.Start));
    }
}

// Two shards are missing, so the stepper starts at 2. The third minus comes when it already stands
// at 0 and must not go below.
TEST_F(AppCraftTest, MinusGivesBackOneShardAtATimeDownToNoneAndPlusTakesItAgain) {
    Seed(58, 20);
    Open("purple");
    ASSERT_EQ(Wild(), 2);
    ASSERT_TRUE(Tap(OnScreen("Btn · minus")));
    EXPECT_EQ(Wild(), 1);
    EXPECT_EQ(CraftLabel(), "还差 1 片");
    EXPECT_FLOAT_EQ(CraftAlpha(), 0.5f);
    ASSERT_TRUE(Tap(OnScreen("Btn · minus")));
    ASSERT_TRUE(Tap(OnScreen("Btn · minus")));
    EXPECT_EQ(Wild(), 0);
    EXPECT_EQ(Panel("Value · 进度"), "58 / 60");
    ASSERT_TRUE(Tap(OnScreen("Btn · plus")));
    ASSERT_TRUE(Tap(OnScreen("Btn · plus")));
    EXPECT_EQ(Wild(), 2);
    EXPECT_EQ(CraftLabel(), "合成 · 暗黑紫");
}

TEST_F(AppCraftTest, TheBarShowsOwnShardsThenWildShardsSideBySide) {
    Seed(30, 20);
    Open("purple");
    Node* bar = OnScreen("Bar");
    const float w = Platform::UIRect::Of(bar)->Size().X;
    Platform::UIRect* own = Platform::UIRect::Of(App::FindStartIn(bar, "Fill · 专属"));
    Platform::UIRect* wild = Platform::UIRect::Of(OnScreen("Fill · 万能"));
    // Own shards cover 30 of 60, half of the bar. The 20 wild shards are capped at 18 of 60, which
    // is 0.3 of it.
    EXPECT_NEAR(own->SizeDelta.X, w * 0.5f, 0.01f);
    EXPECT_NEAR(wild->SizeDelta.X, w * 0.3f, 0.01f);
    // Positions are measured from the middle of the bar, so a fill's left edge is its position
    // minus half its width, and the bar's own left edge is -w / 2.
    EXPECT_NEAR(own->AnchoredPosition.X - own->SizeDelta.X / 2, -w / 2, 0.01f)
        << "own shards start at the left";
    EXPECT_NEAR(wild->AnchoredPosition.X - wild->SizeDelta.X / 2,
                own->AnchoredPosition.X + own->SizeDelta.X / 2, 0.01f)
        << "wild shards follow the own ones";
}

TEST_F(AppCraftTest, CraftingSpendsWhatTheRulesSayAndStoresTheSkin) {
    struct Case {
        int Own;
        int Wild;
        int Minus;
        int WildLeft;
        int Coins;
    };
    // The second case pays for surplus: 72 own shards are 12 too many and bring 120 coins, ten for
    // each. In the third, 10 of 18 wild shards fill the gap and 8 remain.
    const std::vector<Case> cases = {
        {55, 20, 0, 15, 1000},  // five wild shards fill the gap
        {72, 10, 0, 10, 1120},  // twelve own shards too many are paid out as coins
        {50, 18, 0, 8, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("own " + std::to_string(c.Own) + ", wild " + std::to_string(c.Wild));
        // Purple would still be owned from the case before, because Seed leaves the skins alone.
        // This has to precede Seed, whose write stores it.
        Game::Save::Data().skins = {"green"};
        Seed(c.Own, c.Wild);
        Open("purple");
        ASSERT_TRUE(Tap(OnScreen("Btn · 合成")));
        EXPECT_EQ(Top(), "crafted");
        const Game::SaveData stored = Stored();
        EXPECT_EQ(stored.wildShards, c.WildLeft);
        EXPECT_EQ(stored.coins, c.Coins);
        EXPECT_EQ(Game::Meta::Get(stored.shards, "purple"), 0);
        EXPECT_NE(std::find(stored.skins.begin(), stored.skins.end(), "purple"), stored.skins.end());
        app->CloseAllModals();
    }
}

TEST_F(AppCraftTest, ARefusedCraftChangesNothingAndShakesTheButtonBackToItsPlace) {
    struct Case {
        const char* Id;
        int Own;
        int Unlocked;
        const char* Label;
    };
    // Galaxy needs level 30 cleared; purple is six shards short.
    for (const Case& c : {Case{"galaxy", 100, 30, "需先达成成就"}, Case{"purple", 54, 17, "还差 6 片"}}) {
        SCOPED_TRACE(c.Id);
        Seed(0, 0, c.Unlocked);
        // Seed sets purple shards only, so the count for the tested id is set afterwards and
        // written again.
        Game::Meta::Set(Game::Save::Data().shards, c.Id, c.Own);
        Game::Save::Write();
        Open(c.Id);
        EXPECT_EQ(CraftLabel(), c.Label);
        Node* button = OnScreen("Btn · 合成");
        // Taken before the first tap, while the button is at rest. Four refused taps follow
        // without a wait, so a shake that took its start from a displaced button would drift from
        // this place.
        const Platform::Vec2 home = Platform::UIRect::Of(button)->AnchoredPosition;
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(Tap(button));
        EXPECT_FALSE(app->HasModal());
        EXPECT_FALSE(Craft::Owned(c.Id));
        EXPECT_EQ(Craft::Shards(c.Id), c.Own);
        Seconds(0.5f);
        EXPECT_EQ(Platform::UIRect::Of(button)->AnchoredPosition, home);
    }
}

TEST_F(AppCraftTest, RepeatedTapsAtTheLimitLeaveTheStepperWhereItStands) {
    Seed(55, 20);
    Open("purple");
    Node* stepper = OnScreen("Stepper");
    const Platform::Vec2 home = Platform::UIRect::Of(stepper)->AnchoredPosition;
    Node* plus = OnScreen("Btn · plus");
    bool shook = false;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(Tap(plus));
        Frame();
        Frame();
        // A shake can pass through its resting place, so one displaced sample among the frames is
        // enough to prove that it ran.
        shook = shook || Platform::UIRect::Of(stepper)->AnchoredPosition != home;
    }
    EXPECT_TRUE(shook);
    Seconds(0.4f);
    EXPECT_EQ(Platform::UIRect::Of(stepper)->AnchoredPosition, home);
    EXPECT_EQ(Wild(), 5);
}

TEST_F(AppCraftTest, UseNowEquipsTheSkinAndOpensTheShop) {
    CraftPurple();
    ASSERT_TRUE(Tap(OnTop("Btn · 立即使用")));
    Seconds(0.4f);
    EXPECT_EQ(Game::Theme::CurrentSkin().Id, "purple");
    EXPECT_EQ(Stored().skin, "purple");
    // The modal is checked first, so the top name is asked for only when there is one.
    EXPECT_FALSE(app->HasModal() && Top() == "crafted");
    EXPECT_TRUE(Toasting("已装备「暗黑紫」"));
    EXPECT_EQ(app->ScreenName(), "shop");
    app->ShowMenu();
    Seconds(1);
    EXPECT_EQ(app->ScreenName(), "menu");
}

// Crafting alone must not equip: the skin counts as owned in the list, the panel and the button,
// while green stays in use and in storage.
TEST_F(AppCraftTest, LaterLeavesTheSkinAsItWasAndShowsItOwned) {
    CraftPurple();
    ASSERT_TRUE(Tap(OnTop("Btn · 稍后")));
    Seconds(0.6f);
    EXPECT_FALSE(app->HasModal());
    EXPECT_EQ(Game::Theme::CurrentSkin().Id, "green");
    EXPECT_EQ(Stored().skin, "green");
    EXPECT_EQ(app->ScreenName(), "craft");
    EXPECT_EQ(TextIn(OnScreen("Skin Item · 暗黑紫"), "Value · 进度"), "已拥有");
    EXPECT_EQ(Panel("Value · 构成"), "已拥有");
    EXPECT_EQ(CraftLabel(), "已拥有");
    EXPECT_FLOAT_EQ(CraftAlpha(), 0.5f);
}

// An empty id, the starter skin and an unknown id all fall back to the featured skin instead of
// leaving an empty panel.
TEST_F(AppCraftTest, AnIdThatCannotBeCraftedSelectsTheFeaturedSkin) {
    Seed(10, 0);
    for (const char* id : {"", "green", "nonsense"}) {
        SCOPED_TRACE(id);
        Open(id);
        const Game::Theme::Skin& featured = Craft::Featured();
        EXPECT_EQ(TextIn(OnScreen("Info"), "Label · 外观名"), featured.Name);
        EXPECT_NE(DesignUI::Screen::FindInQuiet(OnScreen("Preview Stage"), "Live Orb"), nullptr);
    }
}

}  // namespace
}  // namespace Ovalisk::UI::Testing
