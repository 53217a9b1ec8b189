/*
 * Tests the level map, its chapter celebration and the preparation screen. Each test first writes
 * the global save and then opens a screen through the app, so the screen is built from known
 * progress. Buttons are pressed by calling their OnClick handler, and timed effects are reached by
 * advancing with Seconds. Dialogs are looked up on the app's modal stack, everything else in the
 * current screen's tree.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/shell/App.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/UIRect.h"
#include "tests/app/shell/AppFixture.h"
#include "ui/DesignButton.h"

namespace Ovalisk::UI::Testing {
namespace {

using Platform::Node;

class AppLevelsTest : public AppTest {
protected:
    // Chapter 2 opened by 20 stars and not celebrated yet.
    void NewChapter() {
        // Ten levels at 2 stars give the 20. The eleventh level is open but has no stars, so it is
        // the current one. chaptersSeen is not touched here, which leaves the celebration due.
        Game::SaveData& d = Game::Save::Data();
        d.consent = true;
        d.unlocked = 11;
        d.stars.assign(10, 2);
    }
    Node* OnScreen(const std::string& name) { return app->CurrentScreen().Root->Find(name); }
    static void Click(Node* node) {
        // A fatal assertion returns from this helper only; the calling test carries on after it.
        ASSERT_NE(node, nullptr);
        node->GetComponent<DesignButton>()->OnClick();
    }
    // HasModal comes first because back() on an empty stack is undefined.
    bool Celebrating() const { return app->HasModal() && app->Modals().back().S.Name == "chapter"; }
};

TEST_F(AppLevelsTest, ANewChapterIsCelebratedOnceHalfASecondAfterTheMap) {
    NewChapter();
    app->ShowLevels(0);
    // 0.45 s ends just short of the delay, and the next 0.1 s brings the total to 0.55 s, just
    // past it.
    Seconds(0.45f);
    EXPECT_FALSE(Celebrating());
    Seconds(0.1f);
    ASSERT_TRUE(Celebrating());
    Click(app->Modals().back().S.Find("进入"));
    const auto& seen = Game::Save::Data().chaptersSeen;
    EXPECT_NE(std::find(seen.begin(), seen.end(), 1), seen.end());
    EXPECT_EQ(app->ScreenName(), "levels");
    Seconds(1);
    EXPECT_FALSE(Celebrating()) << "entered once, never again";
}

TEST_F(AppLevelsTest, TheCelebrationWaitsWhileAnotherDialogIsOpen) {
    NewChapter();
    app->ShowLevels(0);
    app->ShowExit();
    Seconds(0.7f);
    EXPECT_EQ(app->Modals().size(), 1u);
    EXPECT_FALSE(Celebrating());
    // Closed without entering, it comes back with the next visit of the map.
    app->CloseAllModals();
    app->ShowLevels(0);
    Seconds(0.7f);
    EXPECT_TRUE(Celebrating());
}

TEST_F(AppLevelsTest, LockedNodesShakeSilentlyAndStayInPlace) {
    Game::Save::Data().consent = true;
    app->ShowLevels(0);
    Seconds(0.6f);
    Node* locked = OnScreen("Level 5");
    ASSERT_NE(locked, nullptr);
    auto* button = locked->GetComponent<DesignButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->Silent);
    // Taken before the first click. Five clicks 0.05 s apart must not add up to an offset once the
    // last shake has settled.
    const Platform::Vec2 home = Platform::UIRect::Of(locked)->AnchoredPosition;
    for (int i = 0; i < 5; ++i) {
        button->OnClick();
        Seconds(0.05f);
    }
    Seconds(0.5f);
    EXPECT_EQ(Platform::UIRect::Of(locked)->AnchoredPosition, home);
    EXPECT_FALSE(app->CurrentMatch()) << "a locked level does not start";
}

TEST_F(AppLevelsTest, DishesFollowTheChaptersTheStarsOpen) {
    NewChapter();
    // Chapter 1 counts as seen, so no celebration is due when the map opens.
    Game::Save::Data().chaptersSeen = {0, 1};
    app->ShowLevels(1);
    EXPECT_FALSE(OnScreen("Dish 02")->ActiveSelf()) << "the locked look is replaced";
    Node* open = OnScreen("Dish 02 *");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(DesignUI::Screen::FindInQuiet(open, "Lock"), nullptr);
    EXPECT_EQ(DesignUI::Screen::TextOf(DesignUI::Screen::FindIn(open, "Req"))->Text(), "0 / 30 ★");
    EXPECT_EQ(DesignUI::Screen::TextOf(DesignUI::Screen::FindIn(OnScreen("Dish 03"), "Req"))->Text(), "需 38 ★");
    // Level 11, the current one, carries the tag; the earlier chapter's nodes are passed.
    app->ShowLevels(0);
    Click(OnScreen("Level 3"));
    ASSERT_TRUE(app->CurrentMatch());
    // Node names count from 1 and Match::Level from 0.
    EXPECT_EQ(app->CurrentMatch()->Level, 2);
}

}  // namespace
}  // namespace Ovalisk::UI::Testing

namespace Ovalisk::UI::Testing {
namespace {

TEST_F(AppLevelsTest, PreparationPreselectsTheLastLoadoutStillOwned) {
    Game::SaveData& d = Game::Save::Data();
    d.consent = true;
    d.itemGiftShown = true;
    d.unlocked = 8;
    // Counts by item id: one each of 0, 2 and 4, three kinds for two places.
    d.items = {1, 0, 1, 0, 1, 0};
    app->ShowPrep(5);
    Click(OnScreen("Card 壁膜加固"));
    Click(OnScreen("Card 疾速鞭毛"));
    Click(OnScreen("Card 增殖培养基"));
    EXPECT_EQ(app->CurrentScreen().Text("Value · 已选数量")->Text(), "已选 2 / 2") << "a third is refused";
    // Starting without items still remembers the choice.
    Click(OnScreen("Btn · 不带道具直接开打"));
    ASSERT_TRUE(app->CurrentMatch());
    EXPECT_TRUE(app->CurrentMatch()->Items.empty());
    EXPECT_EQ(app->LastLoadout(), (std::vector<int>{4, 2}));
    EXPECT_EQ(Game::Save::Data().items[4], 1) << "nothing was used";

    // Only item 2 of the remembered {4, 2} is still owned, hence 1 of 2.
    d.items[4] = 0;
    app->ShowPrep(5);
    EXPECT_EQ(app->CurrentScreen().Text("Value · 已选数量")->Text(), "已选 1 / 2") << "an item no longer owned is skipped";
    EXPECT_NE(OnScreen("Card 疾速鞭毛"), nullptr);
}

}  // namespace
}  // namespace Ovalisk::UI::Testing
