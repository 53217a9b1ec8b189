/*
 * Follows a player who runs out of stamina: the free first refill, the shortage panel with its
 * coin purchase and pack offer, the live bar, and the reminder switch. Most tests set the points
 * and their time anchor directly in the save, try to start one fixed level, and then act on the
 * dialog that opens. That level stays pending behind the dialog and begins once a point arrives,
 * unless the dialog is closed first. The clock is fixed, so stepping frames moves animations and
 * delayed actions on without earning stamina.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "app/shell/App.h"
#include "game/progress/Meta.h"
#include "game/progress/Notify.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "game/progress/Stamina.h"
#include "platform/Notifications.h"
#include "platform/PreferenceStore.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "tests/app/screens/TapFixture.h"
#include "ui/DesignBox.h"
#include "ui/UIVector.h"

namespace Ovalisk::UI::Testing {
namespace {

using Game::Stamina;
using Platform::Node;
using Platform::Notifications;
using Platform::Vec2;

constexpr int Level = 15;

class AppStaminaTest : public TapTest {
protected:
    void SetUp() override {
        TapTest::SetUp();
        Game::SaveData& d = Game::Save::Data();
        d.consent = true;
        // Level indices start at 0, so index 15 goes with 16 unlocked levels and stars for the 15
        // before it.
        d.unlocked = Level + 1;
        d.stars.assign(Level, 2);
        d.skipPrep = true;
        // Notifications are recorded in static state, so one planned by an earlier test could
        // otherwise be found as pending here.
        Notifications::ResetRecord();
        Notifications::SetPermission(true);
        app->ShowMenu();
    }

    // Stamina run out, the one-time gift already taken.
    static void OutOfStamina() {
        // The anchor is the moment from which the next point is timed. Setting it to now leaves a
        // whole interval to wait, and with the gift used a shortage opens the panel instead of the
        // free refill.
        Game::SaveData& d = Game::Save::Data();
        d.stamina = 0;
        d.staminaAnchor = Game::Meta::Now();
        d.staminaGiftUsed = true;
    }

    // Parses the stored text itself, because loading the save would overwrite the live data under
    // test. It is also false when nothing is stored or the text does not parse.
    static bool StoredRemind() {
        const std::optional<std::string> text = Platform::PreferenceStore::Get(Game::Save::Key);
        const std::optional<Game::SaveData> stored = text ? Game::SaveData::FromJson(*text) : std::nullopt;
        return stored && stored->staminaRemind;
    }

    bool Started() const { return app->CurrentMatch() && app->CurrentMatch()->Level == Level; }
};

TEST_F(AppStaminaTest, TheFirstShortageFillsTheBarForFreeAndStartsTheLevelAfterTheCelebration) {
    Game::Save::Data().stamina = 0;
    app->StartLevel(Level, false);
    ASSERT_EQ(Top(), "staminagift");
    Seconds(0.5f);
    ASSERT_TRUE(Tap(OnTop("Btn · 免费补满")));
    EXPECT_EQ(Stamina::Value(), 5);
    EXPECT_TRUE(Game::Save::Data().staminaGiftUsed);
    // `Tap` steps only two frames, so this looks at the moment just after the refill. The later
    // count follows from 5 filled points minus 1 for the start.
    EXPECT_FALSE(Started()) << "the level waits for the celebration";
    Seconds(4);
    ASSERT_TRUE(Started());
    EXPECT_EQ(Stamina::Value(), 4) << "the started level is charged as usual";

    // The gift is given once: the next shortage opens the panel.
    app->CloseAllModals();
    Game::Save::Data().stamina = 0;
    app->StartLevel(Level, false);
    EXPECT_EQ(Top(), "staminaempty");
}

// Shortages are counted per local day; the pack is offered from the day's third on, and its tag
// says which one this is.
TEST_F(AppStaminaTest, TheDaysThirdShortageOffersTheStaminaPack) {
    OutOfStamina();
    Game::Save::Data().staminaEmptyCount = 40;  // many shortages on earlier days
    const char* expected[] = {"staminaempty", "staminaempty", "staminaempty3", "staminaempty3"};
    for (int i = 0; i < 4; ++i) {
        app->StartLevel(Level, false);
        ASSERT_EQ(Top(), expected[i]) << "shortage " << i + 1;
        // `i` counts from 0, so i = 2 is the third shortage, the first to carry the pack, and its
        // tag must read 3.
        if (i >= 2) {
            Platform::UIText* tag =
                DesignUI::Screen::TextOf(App::FindPrefix(app->Modals().back().S, "Tag ·"));
            ASSERT_NE(tag, nullptr);
            EXPECT_EQ(tag->Text(), "今天第 " + std::to_string(i + 1) + " 次耗尽");
            EXPECT_EQ(app->Modals().back().S.Text("Value · 现价")->Text(), "¥6");
            EXPECT_EQ(app->Modals().back().S.Text("Value · 原价")->Text(), "¥12");
        }
        app->CloseAllModals();
    }
    // The running total grows by one per shortage, 40 + 4 = 44, and is separate from the count for
    // the day. If the total decided the offer, the very first shortage here would have shown the
    // pack.
    EXPECT_EQ(Game::Save::Data().staminaEmptyCount, 44);

    // The next local day starts counting again.
    Platform::Clock::Set(FixedUtcMs + 86400000LL, 8 * 3600);
    // The points must be emptied again, since a day is worth 86400 / 1200 = 72 of them and would
    // have filled the bar. This also moves the anchor to the new day.
    OutOfStamina();
    app->StartLevel(Level, false);
    EXPECT_EQ(Top(), "staminaempty");
}

TEST_F(AppStaminaTest, TheChipOpensThePanelOnlyWhenNoDialogIsOpen) {
    Seconds(1);
    Node* chip = app->CurrentScreen().Find("Stamina");
    ASSERT_TRUE(Tap(chip));
    ASSERT_EQ(Top(), "staminaempty");
    EXPECT_EQ(app->Modals().back().S.Text("Title")->Text(), "培养液");
    EXPECT_EQ(Game::Save::Data().staminaEmptyCount, 0) << "looking is no shortage";
    app->CloseAllModals();

    app->ShowExit();
    // Called directly because a tap would be stopped by the open dialog. The panel itself has to
    // decline when something else is showing; -1 means that no level is waiting.
    app->ShowStaminaPanel(-1, nullptr);
    EXPECT_EQ(app->Modals().size(), 1u);
    EXPECT_EQ(Top(), "exit");
}

// A point bought with coins on a shortage panel starts the level that was waiting for it, whether
// it was started from the map or from the preparation screen.
TEST_F(AppStaminaTest, OnePointBoughtWithCoinsStartsTheWaitingLevel) {
    for (bool fromPrep : {false, true}) {
        SCOPED_TRACE(fromPrep ? "preparation" : "map");
        OutOfStamina();
        Game::Save::Data().coins = 500;
        Game::Save::Data().itemGiftShown = true;
        if (fromPrep) {
            app->ShowPrep(Level);
            Seconds(0.5f);
            ASSERT_TRUE(Tap(app->CurrentScreen().Find("Btn · 开始战斗")));
        } else {
            app->ShowLevels(-1);
            app->StartLevel(Level, false);
        }
        ASSERT_EQ(Top(), "staminaempty");
        Seconds(0.5f);
        ASSERT_TRUE(Tap(OnTop("Btn · 金币购买")));
        // One point costs 150 coins: 500 - 150 = 350.
        EXPECT_EQ(Game::Save::Data().coins, 350);
        EXPECT_TRUE(Toasting("培养液 +1"));
        Seconds(0.5f);
        ASSERT_TRUE(Started());
        // The count goes 0 + 1 - 1 = 0, so the purchase leaves nothing over after the start.
        EXPECT_EQ(Stamina::Value(), 0) << "the bought point pays for the start";
        EXPECT_FALSE(app->HasModal());
        // Leaves the match before the next pass, where a leftover match of the same level could
        // make `Started()` true too early.
        app->ShowMenu();
    }
}

TEST_F(AppStaminaTest, ACoinPurchaseThatCannotBeMadeChangesNothing) {
    // Each case fails for one reason alone: 149 is one coin below the price of 150, while 5000
    // coins are plenty but three purchases have already been made today.
    struct Case {
        const char* Name;
        int Coins;
        int BoughtToday;
        const char* Toast;
        const char* Top;  // too few coins: the coin dialog opens over the panel
    } cases[] = {{"too few coins", 149, 0, nullptr, "coins"},
                 {"daily limit", 5000, 3, "今天的金币购买次数用完了", "staminaempty"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        OutOfStamina();
        Game::Save::Data().coins = c.Coins;
        // Clears the counters of the previous case before adding this one's purchases, so that the
        // limit depends on `BoughtToday` alone.
        Game::Save::Data().daily.clear();
        Game::Meta::Add("staminaCoin", c.BoughtToday);
        app->StartLevel(Level, false);
        Seconds(0.5f);
        ASSERT_TRUE(Tap(OnTop("Btn · 金币购买")));
        Seconds(0.5f);
        EXPECT_EQ(Game::Save::Data().coins, c.Coins);
        EXPECT_EQ(Stamina::Value(), 0);
        EXPECT_EQ(Top(), c.Top);
        if (c.Toast) {
            EXPECT_TRUE(Toasting(c.Toast));
        }
        EXPECT_FALSE(Started());
        app->CloseAllModals();
        Seconds(2);
    }
}

// Three points held and 300 s to the fourth: three full segments, the fourth three quarters full.
TEST_F(AppStaminaTest, TheBarShowsThePointsHeldAndThePointOnItsWay) {
    Game::SaveData& d = Game::Save::Data();
    d.stamina = 3;
    // A point takes 1200 s, so 900 s since the anchor make 900 / 1200 = 0.75 of the fourth.
    d.staminaAnchor = Game::Meta::Now() - 900;
    app->ShowStaminaPanel(-1, nullptr);
    Frame();
    Node* live = app->Modals().back().S.Root->Find("Live Segments");
    ASSERT_NE(live, nullptr);
    const Game::VectorMesh& m = live->GetComponent<UIVector>()->V;
    const Vec2 size = Platform::UIRect::Of(live)->Size();
    // Five segments share the width left by four gaps of 6, and positions are measured from the
    // bar's centre. With w = 324, s is 60 and the centres run from -132 to 132 in steps of 66.
    const float w = size.X, h = size.Y, s = (w - 24) / 5;
    auto at = [&](int i) { return s / 2 - w / 2 + (s + 6) * i; };
    struct Shape {
        float X, W;
        uint32_t C;
    };
    const uint32_t track = Game::PackRgba(255, 255, 255, 26), full = Game::PackRgba(92, 216, 255, 255),
                   part = Game::PackRgba(92, 216, 255, 120);
    // Listed in drawing order, each track before the fill that lies on it. The partial fill keeps
    // the left edge of its segment, so its centre moves left by (s - 0.75 s) / 2 = s / 8. With s =
    // 60 it is 45 wide and sits 7.5 left of the segment's centre.
    const Shape expected[] = {
        {at(0), s, track}, {at(0), s, full}, {at(1), s, track}, {at(1), s, full},
        {at(2), s, track}, {at(2), s, full}, {at(3), s, track}, {at(3) - s / 8, s * 0.75f, part},
        {at(4), s, track}};
    // Five tracks, three full fills and one partial fill make 9 shapes of four vertices, 36 in
    // all. An empty fill on the last segment would break the count.
    ASSERT_EQ(m.VertexCount(), std::size(expected) * 4);
    for (size_t k = 0; k < std::size(expected); ++k) {
        SCOPED_TRACE(k);
        Vec2 centre{};
        for (size_t v = 0; v < 4; ++v)
            centre = centre + Vec2{m.Positions()[4 * k + v].X, m.Positions()[4 * k + v].Y} * 0.25f;
        // Channel 1 carries half the width and half the height of the rounded rectangle, hence the
        // halved expectations. The position is taken from the mean of the four corners instead.
        const Platform::Vec4 shape = m.Channel(1)[4 * k];
        EXPECT_EQ(m.Channel(0)[4 * k].Z, Game::VectorMesh::TRoundRect);
        EXPECT_NEAR(centre.X, expected[k].X, 0.01f);
        EXPECT_NEAR(centre.Y, 0, 0.01f);
        EXPECT_NEAR(shape.X, expected[k].W / 2, 0.01f);
        EXPECT_NEAR(shape.Y, h / 2, 0.01f);
        EXPECT_EQ(m.Colors()[4 * k], expected[k].C);
    }
}

TEST_F(AppStaminaTest, TheReminderSwitchFlipsTheSettingAndReplansTheReminder) {
    Game::SaveData& d = Game::Save::Data();
    d.stamina = 2;
    d.staminaAnchor = Game::Meta::Now() - 900;
    Game::Save::Write();
    app->ShowStaminaPanel(-1, nullptr);
    Seconds(0.5f);
    Node* toggle = OnTop("Toggle · 恢复时提醒我");
    Node* knob = DesignUI::Screen::FindIn(toggle, "Knob");
    Platform::UIRect* knobRect = Platform::UIRect::Of(knob);
    // The two ends of the switch mirror each other around zero, so `-offX` is where the knob must
    // rest when it is on.
    const float offX = knobRect->AnchoredPosition.X;
    EXPECT_LT(offX, 0) << "off: the knob rests on the left";
    auto* knobBox = knob->GetComponent<DesignBox>();
    EXPECT_EQ(knobBox->Ramp, nullptr);

    ASSERT_TRUE(Tap(toggle));
    EXPECT_TRUE(d.staminaRemind);
    EXPECT_TRUE(StoredRemind()) << "written at once";
    EXPECT_TRUE(Toasting("培养液恢复满时会提醒你"));
    Seconds(0.05f);
    const float midway = knobRect->AnchoredPosition.X;
    EXPECT_GT(midway, offX);
    EXPECT_LT(midway, -offX) << "the knob slides";
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(knobRect->AnchoredPosition.X, -offX);
    EXPECT_NE(knobBox->Ramp, nullptr) << "on: the knob is lit";
    const Notifications::Notification* n = Notifications::Pending(Game::Notify::StaminaId);
    ASSERT_NE(n, nullptr);
    // From 2 points to the full 5: 300 s for the one under way and 1200 s for each of the two
    // after it, 2700 s in total.
    EXPECT_EQ(n->FireTime, Game::Meta::Now() + 300 + 2 * 1200);

    Seconds(2);
    ASSERT_TRUE(Tap(toggle));
    EXPECT_FALSE(Game::Save::Data().staminaRemind);
    EXPECT_FALSE(StoredRemind());
    EXPECT_TRUE(Toasting("已关闭恢复提醒"));
    // Switching off must also withdraw the reminder already planned, or it would still fire.
    EXPECT_EQ(Notifications::Pending(Game::Notify::StaminaId), nullptr);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(knobRect->AnchoredPosition.X, offX);
}

// Closed without stamina, the panel forgets its start: stamina that comes later starts nothing.
TEST_F(AppStaminaTest, AShortageClosedWithoutStaminaDropsTheStart) {
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "close button");
        // Needed in every pass, because the previous one ended with two points added and the level
        // would simply start.
        OutOfStamina();
        app->StartLevel(Level, false);
        ASSERT_EQ(Top(), "staminaempty");
        Seconds(0.5f);
        if (byBackKey)
            Back();
        else
            ASSERT_TRUE(Tap(OnTop("Btn · 关闭")));
        Seconds(0.5f);
        EXPECT_FALSE(app->HasModal());
        // Two points are more than a start costs, so if nothing begins in the next second, the
        // pending start is gone.
        Stamina::Add(2);
        Seconds(1);
        EXPECT_FALSE(Started());
    }
    // Left open, the same stamina starts the level at the next refresh.
    OutOfStamina();
    // The counterpart to the loop: the same two points do start a level that is still waiting, so
    // the loop's result is not just stamina going unnoticed.
    app->StartLevel(Level, false);
    Seconds(0.5f);
    Stamina::Add(2);
    Seconds(0.5f);
    EXPECT_TRUE(Started());
}

}  // namespace
}  // namespace Ovalisk::UI::Testing
