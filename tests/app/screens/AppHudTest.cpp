/*
 * Drives the match HUD over small hand-made levels and reads back what it shows: the force bar,
 * the clock, the bounty warning and the hint row. The base fixture feeds one input to both canvas
 * and match view, builds the HUD for a match, and then lets frames run or changes the world
 * directly. Most checks hold the match paused, so cell powers and time stay where the test put
 * them. The derived fixtures add a bounty match with recorded vibrations and access to the hint
 * row. Pointer tests go through real SDL events, so they also cover who receives a touch.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/shell/App.h"
#include "core/Cell.h"
#include "core/Fac.h"
#include "core/LevelDef.h"
#include "core/World.h"
#include "game/match/Feedback.h"
#include "game/match/GameView.h"
#include "game/progress/Bounty.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "platform/Vibration.h"
#include "tests/app/screens/MouseEvent.h"
#include "tests/app/shell/AppFixture.h"

namespace Ovalisk::UI::Testing {
namespace {

using Core::CellDef;
using Core::Fac;
using Platform::Node;
using Platform::UIRect;

constexpr float BarWidth = 720;  // the design's "Bar"

// The HUD over a hand-made level on a field camera that fills the test canvas, with the real
// pointer path: one input feeds both the canvas and the match view.
class AppHudTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        cam->SetViewport(ScreenW, ScreenH);
        input.SetScreen(ScreenW, ScreenH, {1, 1});
        canvas->SetInput(&input);
        Game::GameView::InputSource = &input;
        // The view asks the canvas through this callback whether a point belongs to the interface.
        // Both hooks are static and refer to this fixture, so TearDown has to clear them.
        Game::GameView::OverUI = [this](Platform::Vec2 s) { return canvas->IsOverUI(s); };
    }
    void TearDown() override {
        // Cleared before the base teardown, so nothing run there can reach the fixture's input or
        // canvas through the static hooks.
        Game::GameView::InputSource = nullptr;
        Game::GameView::OverUI = nullptr;
        AppTest::TearDown();
    }

    // Plays `cells` (no computer players) and builds the HUD; the match stands still when `hold`.
    Game::GameView& Start(std::vector<CellDef> cells, int mode = App::Match::Main, bool hold = true) {
        // The level is a member because SetWorld receives its address, which has to stay valid
        // after Start returns. Calling Start again in a loop overwrites the same object.
        level.Name = "测试";
        level.Par = 90;
        level.Cells = std::move(cells);
        app->SetWorld(&level, false);
        App::Match m;
        m.Mode = mode;
        // A zero-based index: the main mode's title shows it as "05 · 测试".
        m.Level = 4;
        m.Def = level;
        hud = app->BuildHud(m);
        Game::GameView& view = *app->View();
        // Set last, once the world and the HUD exist. The HUD still updates while the match is
        // held, which lets tests edit the world and see the result a frame later.
        view.Paused = hold;
        return view;
    }

    Node* Hud(const std::string& name) const { return hud.Find(name); }
    static UIRect* Rect(Node* n) { return UIRect::Of(n); }
    std::string Text(Node* parent, const char* name) const {
        Platform::UIText* t = App::Screen::TextOf(App::Screen::FindIn(parent, name));
        return t ? t->Text() : "";
    }
    bool Shown(const char* name) const { return Hud(name) && Hud(name)->ActiveInHierarchy(); }

    // Each shown segment's [left, right] on the bar, in the bar's order.
    std::vector<std::pair<float, float>> Segments() const {
        std::vector<std::pair<float, float>> out;
        for (const char* name : {"Seg 你", "Seg 红菌", "Seg 橙菌", "Seg 中立"}) {
            Node* seg = Hud(name);
            if (!seg->ActiveSelf()) continue;
            const UIRect* r = UIRect::Of(seg);
            // The anchored position is the segment's centre, so half the width on either side
            // gives its edges. A segment centred at -90 and 540 wide spans -360 to 180.
            out.emplace_back(r->AnchoredPosition.X - r->SizeDelta.X / 2, r->AnchoredPosition.X + r->SizeDelta.X / 2);
        }
        return out;
    }

    // Pointer events through SDL's path, one frame each.
    void Pointer(Uint32 type, Platform::Vec2 at) {
        const SDL_Event e = MouseEvent(type, at);
        // BeginFrame comes before the event, so the event belongs to the frame that Frame() then
        // runs. Reversing the two would start a new input frame between the event and its use.
        input.BeginFrame();
        input.HandleEvent(e);
        Frame();
    }
    // Moves to the start, presses, travels in four equal steps and releases at the end. From x = 0
    // to x = 100 the pointer passes 25, 50, 75 and 100, so the view sees a path and not a jump.
    void Drag(Platform::Vec2 from, Platform::Vec2 to) {
        Pointer(SDL_MOUSEMOTION, from);
        Pointer(SDL_MOUSEBUTTONDOWN, from);
        for (int i = 1; i <= 4; ++i) Pointer(SDL_MOUSEMOTION, from + (to - from) * (i / 4.0f));
        Pointer(SDL_MOUSEBUTTONUP, to);
        // Starts a fresh input frame, so the release is not still pending in frames the test runs
        // afterwards.
        input.BeginFrame();
    }
    Platform::Vec2 OnScreen(Node* node) const { return canvas->CanvasToScreen(UIRect::Of(node)->CanvasCenter()); }
    // A tap is a drag of no length: the moves between press and release all stay on the node's
    // centre.
    void Tap(Node* node) {
        ASSERT_NE(node, nullptr);
        Drag(OnScreen(node), OnScreen(node));
    }

    Core::LevelDef level;
    App::Screen hud;
    Platform::Input input;
};

// One line-up of factions and what the bar should make of it. Powers holds one sum per shown
// segment, so two neutral cells of 10 and 5 count as a single 15.
struct BarCase {
    const char* Name;
    std::vector<CellDef> Cells;
    std::vector<float> Powers;  // shown segments, in the bar's order
    std::vector<const char*> Legends;
    std::vector<const char*> NoLegends;
};

TEST_F(AppHudTest, TheForceBarSharesItsWidthBetweenFactionsWithFourUnitGaps) {
    const std::vector<BarCase> cases = {
        {"two", {CellDef(-300, 0, Fac::Player, 30, 0), CellDef(300, 0, Fac::Red, 10, 0)}, {30, 10},
         {"Me", "红菌"}, {"橙菌", "中立"}},
        {"three",
         {CellDef(-300, 0, Fac::Player, 30, 0), CellDef(300, 0, Fac::Red, 20, 0), CellDef(0, 0, Fac::Neutral, 10, 0)},
         {30, 20, 10}, {"Me", "红菌", "中立"}, {"橙菌"}},
        {"four",
         {CellDef(-300, 0, Fac::Player, 30, 0), CellDef(300, 100, Fac::Red, 20, 0),
          CellDef(300, -100, Fac::Orange, 15, 0), CellDef(0, 0, Fac::Neutral, 10, 0),
          CellDef(0, 200, Fac::Neutral, 5, 0)},
         {30, 20, 15, 15}, {"Me", "红菌", "橙菌", "中立"}, {}},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Start(c.Cells);
        Seconds(2);
        const auto segs = Segments();
        ASSERT_EQ(segs.size(), c.Powers.size());
        float sum = 0;
        for (float p : c.Powers) sum += p;
        // The gaps come off the width before it is shared. With powers 30 and 10 there is one gap,
        // so 716 units split into 537 and 179. With four segments 708 remain, and the player's 30
        // of 80 gets 265.5.
        const float span = BarWidth - 4 * static_cast<float>(c.Powers.size() - 1);
        EXPECT_NEAR(segs.front().first, -BarWidth / 2, 0.01f);
        EXPECT_NEAR(segs.back().second, BarWidth / 2, 0.1f);
        for (size_t i = 0; i < segs.size(); ++i) {
            EXPECT_NEAR(segs[i].second - segs[i].first, span * c.Powers[i] / sum, 0.1f) << i;
            if (i > 0) {
                EXPECT_NEAR(segs[i].first - segs[i - 1].second, 4, 0.1f) << i;
            }
        }
        for (const char* name : c.Legends) EXPECT_TRUE(Shown(name)) << name;
        for (const char* name : c.NoLegends) EXPECT_FALSE(Shown(name)) << name;
        EXPECT_EQ(Text(Hud("Me"), "V"), "30");
        // Red is present in each case and is the second segment, so Powers[1] is its total.
        EXPECT_EQ(Text(Hud("红菌"), "V"), std::to_string(static_cast<int>(c.Powers[1])));
    }
}

TEST_F(AppHudTest, AWipedOutFactionLosesItsLegendForGoodAndItsSegmentShrinksAway) {
    Game::GameView& view = Start({CellDef(-300, 0, Fac::Player, 30, 0), CellDef(300, 0, Fac::Red, 20, 0),
                                  CellDef(0, 0, Fac::Neutral, 10, 0)});
    Seconds(2);
    ASSERT_TRUE(Shown("红菌"));
    // Changing the owner in place moves the cell's 20 from red to neutral without playing out a
    // capture. The match is paused, so nothing else alters the powers.
    view.World()->Cells[1].Faction = Fac::Neutral;
    Frame();
    EXPECT_FALSE(Shown("红菌")) << "hidden as soon as red has nothing left";
    std::vector<float> widths;
    // Records the width once per frame until the segment is switched off. The limit of 120 frames
    // keeps a segment that never vanishes from hanging the test; the check after the loop then
    // reports it.
    for (int i = 0; i < 120 && Hud("Seg 红菌")->ActiveSelf(); ++i) {
        widths.push_back(Rect(Hud("Seg 红菌"))->SizeDelta.X);
        Frame();
    }
    ASSERT_GT(widths.size(), 5u) << "the segment shrinks over several frames, not at once";
    for (size_t i = 1; i < widths.size(); ++i) EXPECT_LT(widths[i], widths[i - 1]) << i;
    // The last width seen while the segment was still active. Above 1.5 means it is switched off
    // while still a visible sliver, not after shrinking towards nothing.
    EXPECT_GT(widths.back(), 1.5f);
    EXPECT_FALSE(Hud("Seg 红菌")->ActiveSelf());
    Seconds(2);
    const auto segs = Segments();
    ASSERT_EQ(segs.size(), 2u);
    // Two segments leave one gap, so their widths add up to 716.
    EXPECT_NEAR(segs[0].second - segs[0].first + segs[1].second - segs[1].first, BarWidth - 4, 0.1f);

    // Red gets a cell back after its legend has gone. Legend and segment now have to differ: only
    // the segment returns.
    view.World()->Cells[2].Faction = Fac::Red;
    Seconds(0.5f);
    EXPECT_FALSE(Shown("红菌")) << "a legend once gone stays gone";
    EXPECT_TRUE(Hud("Seg 红菌")->ActiveSelf()) << "the bar still shows red's share";
}

TEST_F(AppHudTest, WithOnlyThePlayerLeftItsSegmentFillsTheBar) {
    Game::GameView& view = Start({CellDef(-300, 0, Fac::Player, 30, 0), CellDef(300, 0, Fac::Red, 20, 0)});
    Seconds(1);
    // The player now holds both cells, 30 + 20, which is the 50 expected in the legend. A single
    // segment has no gaps, so it spans the full 720.
    view.World()->Cells[1].Faction = Fac::Player;
    Seconds(3);
    const auto segs = Segments();
    ASSERT_EQ(segs.size(), 1u);
    EXPECT_NEAR(segs[0].first, -BarWidth / 2, 0.01f);
    EXPECT_NEAR(segs[0].second, BarWidth / 2, 0.1f);
    EXPECT_EQ(Text(Hud("Me"), "V"), "50");
}

// A match mode, a world time in seconds and the text the clock should show for them.
struct ClockCase {
    int Mode;
    float Time;
    const char* Shown;
};

TEST_F(AppHudTest, TheDailyClockCountsDownFromFourMinutesAndStopsAtZero) {
    // The daily clock shows 240 seconds less the match time, with the fraction dropped: 240 - 10.2
    // = 229.8 reads 03:49, and 240 - 239.5 = 0.5 already reads 00:00. At 300 seconds the
    // difference is negative and the clock stays at zero. The main mode counts up instead, so 75.9
    // reads 01:15.
    const std::vector<ClockCase> cases = {
        {App::Match::Daily, 0, "04:00"},   {App::Match::Daily, 10.2f, "03:49"},
        {App::Match::Daily, 239.5f, "00:00"}, {App::Match::Daily, 300, "00:00"},
        {App::Match::Main, 0, "00:00"},    {App::Match::Main, 75.9f, "01:15"},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.Shown);
        Game::GameView& view = Start({CellDef(-300, 0, Fac::Player, 30, 0), CellDef(300, 0, Fac::Red, 20, 0)}, c.Mode);
        // The match is held, so this time is still in place when the HUD reads it in the next
        // frame.
        view.World()->Time = c.Time;
        Frame();
        EXPECT_EQ(Text(Hud("Timer"), "T"), c.Shown);
        EXPECT_EQ(hud.Text("Name")->Text(), c.Mode == App::Match::Daily ? "每日挑战" : "05 · 测试");
    }
}

TEST_F(AppHudTest, TheClockFollowsTheRunningMatch) {
    Start({CellDef(-300, 0, Fac::Player, 30, 0), CellDef(300, 0, Fac::Red, 20, 0)}, App::Match::Daily, false);
    // 240 - 3.1 leaves 236.9 seconds, shown as 03:56. The extra tenth keeps the result away from
    // the change of a whole second.
    Seconds(3.1f);
    EXPECT_EQ(Text(Hud("Timer"), "T"), "03:56");
}

// A bounty match on the silver card, made to carry "全程不超过 2 条触手", with the sound and
// vibration service running on an unopened mixer so that vibrations are recorded.
class AppBountyHintTest : public AppHudTest {
protected:
    void SetUp() override {
        AppHudTest::SetUp();
        feedback = scene.CreateNode("Feedback");
        Game::Feedback::Create(*feedback, mixer);
        Platform::Vibration::ClearRequests();
        Game::SaveData& d = Game::Save::Data();
        d.consent = true;
        d.unlocked = 17;
        d.haptics = true;
        // The order matters here. Cards() runs first, then the condition of entry 1 is
        // overwritten, and only then does BeginMatch start a match on that entry. A condition set
        // after the start could come too late for the running match.
        Game::Bounty::Cards();
        d.bounties[1].cond = 2;
        App::Match m;
        m.Mode = App::Match::BountyMode;
        m.BountyIdx = 1;
        app->BeginMatch(m);
        hud = app->BuildHud(*app->CurrentMatch());
        view = app->View();
        // Frozen computer players do not make moves of their own, so the tentacle count depends on
        // Reach alone.
        view->SetAIFrozen(true);
        Seconds(0.5f);
    }
    void TearDown() override {
        // Vibration requests are kept outside the fixture, so they are cleared both before and
        // after each test. Otherwise buzzes from one test would count in the next.
        Platform::Vibration::ClearRequests();
        feedback->Destroy();
        AppHudTest::TearDown();
    }
    // `n` more tentacles out of the player's cell, filled up for the slots.
    void Reach(int n) {
        Core::World& w = *view->World();
        Core::Cell* src = nullptr;
        for (Core::Cell& c : w.Cells) {
            if (c.Faction == Fac::Player) src = &c;
        }
        ASSERT_NE(src, nullptr);
        src->Energy = src->Max();
        // Full energy alone is not enough: the tier is brought up to date as well before tentacles
        // are created, so that the cell has slots for them.
        src->UpdateTier(true);
        for (Core::Cell& c : w.Cells) {
            // Targets already linked from the source are skipped, so a later call adds to what an
            // earlier one made: Reach(2) and then Reach(1) give three tentacles. Only successful
            // creations count down n, and the check below fails if the field had too few reachable
            // targets.
            if (n > 0 && &c != src && w.Find(*src, c) == nullptr &&
                w.CreateTentacle(*src, c, Fac::Player) == Core::CreateResult::Ok)
                --n;
        }
        ASSERT_EQ(n, 0);
    }
    Node* Warn() const { return hud.Root->Find("Bounty Warn · 警告"); }
    std::string WarnText() const { return Text(Warn(), "Label"); }
    int FailureBuzzes() const {
        // Counts only requests equal to {30, 70}, the pattern expected for a failed bounty, so
        // other vibrations during the match do not disturb the result.
        const auto all = Platform::Vibration::Requests();
        return static_cast<int>(std::count(all.begin(), all.end(), Platform::Vibration::Request{30, 70}));
    }

    Platform::Audio mixer;
    Node* feedback = nullptr;
    Game::GameView* view = nullptr;
};

TEST_F(AppBountyHintTest, TheCardWarnsAtTwoTentaclesAndFailsOnceAtThree) {
    EXPECT_EQ(Text(hud.Root, "Label · 条件"), "全程不超过 2 条触手");
    EXPECT_EQ(Text(hud.Root, "Label · 赏金等级"), "赏金令 · 银");
    EXPECT_FALSE(Warn()->ActiveSelf());
    EXPECT_EQ(Text(hud.Root, "Value · 当前"), "0 / 2");

    // Two tentacles are exactly the limit: the warning appears, but nothing has failed and there
    // is no buzz yet.
    Reach(2);
    Frame();
    EXPECT_TRUE(Warn()->ActiveSelf());
    EXPECT_EQ(WarnText(), "再伸 1 条触手赏金将失败");
    EXPECT_EQ(Text(hud.Root, "Value · 当前"), "2 / 2");
    EXPECT_EQ(FailureBuzzes(), 0);

    Reach(1);
    Seconds(1);
    EXPECT_TRUE(Warn()->ActiveSelf());
    EXPECT_EQ(WarnText(), "条件已失败 · 本局不计赏金");
    EXPECT_EQ(Text(hud.Root->Find("Tag · 状态"), "T"), "已失败");
    EXPECT_EQ(FailureBuzzes(), 1) << "the failure is told once";
    // Another second over the limit: the condition is still broken in each of these frames, yet
    // the count has to stay at one.
    Seconds(1);
    EXPECT_EQ(FailureBuzzes(), 1);
}

// The hint row built under the HUD, as the match start builds it.
class AppHintTest : public AppHudTest {
protected:
    Node* Row() const { return hud.Root->Find("Tutorial Tip Row"); }
    // True while the row catches touches. This ends at the start of the fade, earlier than the
    // node is switched off, so tests check the two separately.
    bool Taking() const {
        auto* group = Row()->GetComponent<Platform::UICanvasGroup>();
        return group && group->BlocksRaycasts;
    }
};

TEST_F(AppHintTest, TheHintGoesAfterFourteenSecondsOfPlay) {
    Start({CellDef(-300, 0, Fac::Player, 30, 0), CellDef(300, 0, Fac::Red, 20, 0)}, App::Match::Main, false);
    app->ShowHintTip(hud, "触手无法穿过障碍物，换个角度绕过去");
    // The checks straddle the limit: at 13.8 seconds the hint is fully up, at 14.1 it is fading,
    // and at 14.4 it is gone.
    Seconds(13.8f);
    ASSERT_TRUE(Row()->ActiveSelf());
    EXPECT_TRUE(Taking());
    Seconds(0.3f);
    EXPECT_FALSE(Taking()) << "it stops taking touches as it starts to fade";
    Seconds(0.3f);
    EXPECT_FALSE(Row()->ActiveSelf());
}

TEST_F(AppHintTest, APausedMatchKeepsTheHintUp) {
    Game::GameView& view =
        Start({CellDef(-300, 0, Fac::Player, 30, 0), CellDef(300, 0, Fac::Red, 20, 0)}, App::Match::Main, false);
    app->ShowHintTip(hud, "触手无法穿过障碍物");
    Seconds(5);
    app->ShowPause();
    ASSERT_TRUE(view.Paused);
    // With the 5 seconds before the pause, 25 seconds have gone by, well over the hint's fourteen.
    // Only time in the running match may count.
    Seconds(20);
    EXPECT_TRUE(Row()->ActiveSelf());
}

TEST_F(AppHintTest, GotItHidesTheHint) {
    Start({CellDef(-300, 0, Fac::Player, 30, 0), CellDef(300, 0, Fac::Red, 20, 0)}, App::Match::Main, false);
    app->ShowHintTip(hud, "触手无法穿过障碍物");
    Seconds(1.2f);
    // Goes through the real pointer path, so it also shows that the button can be reached under
    // the HUD. The hint is only about a second old, so its own time limit cannot be what hides it.
    Tap(hud.Root->Find("Got It"));
    EXPECT_FALSE(Taking());
    Seconds(0.3f);
    EXPECT_FALSE(Row()->ActiveSelf());
    EXPECT_FALSE(app->HasModal());
}

// A hint text and whether it is too long to stay at the full font size.
struct TitleCase {
    const char* Hint;
    bool Shrinks;
};

TEST_F(AppHintTest, TheTitleWrapsAndShrinksIntoOneRowBeforeTheButton) {
    const std::vector<TitleCase> cases = {
        {"割断", false},
        {"酸雨：每 20 秒全体 -5 兵，速战速决更有利；硬壳之海：中立细胞全是硬壳菌（最多 20 兵）", true},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.Hint);
        Start({CellDef(-300, 0, Fac::Player, 30, 0), CellDef(300, 0, Fac::Red, 20, 0)});
        app->ShowHintTip(hud, c.Hint);
        Node* titleNode = hud.Root->Find("Title");
        Platform::UIText* title = App::Screen::TextOf(titleNode);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->Text(), c.Hint);
        EXPECT_FALSE(hud.Root->Find("Desc")->ActiveSelf());
        EXPECT_FALSE(hud.Root->Find("Step")->ActiveSelf());
        const UIRect* line = UIRect::Of(titleNode->Parent());
        const UIRect* button = UIRect::Of(hud.Root->Find("Got It"));
        EXPECT_FLOAT_EQ(line->Size().Y, 80);
        // Positions are centres, so this compares the text line's right edge with the button's
        // left edge less a margin of 24 units.
        EXPECT_NEAR(line->AnchoredPosition.X + line->Size().X / 2,
                    button->AnchoredPosition.X - button->Size().X / 2 - 24, 0.01f);
        const float size = title->Settings().FontSize;
        // The full size is 36 and the smallest allowed is 22. The long text has to land between
        // them, and the wrapped height must still fit the 80-unit row.
        EXPECT_EQ(size < 36, c.Shrinks) << size;
        EXPECT_GE(size, 22);
        EXPECT_LE(title->PreferredHeight(line->Size().X), 80);
    }
}

// The HUD covers the field's edges; only its buttons may keep a finger from the match. The
// player's cell stands at the top edge of the field, and the finger goes down on the force bar
// just above it, within the cell's reach.
TEST_F(AppHudTest, ADragStartedOnTheForceBarReachesTheMatchAndATapOnPauseDoesNot) {
    Game::GameView& view = Start({CellDef(0, 330, Fac::Player, 30, 0), CellDef(0, 120, Fac::Neutral, 5, 0),
                                  CellDef(600, -330, Fac::Red, 20, 0)},
                                 App::Match::Main, false);
    Seconds(0.5f);
    Core::World& world = *view.World();
    const Platform::Vec2 cell = view.WorldToScreen(world.Cells[0].X, world.Cells[0].Y);
    const Platform::Vec2 dst = view.WorldToScreen(world.Cells[1].X, world.Cells[1].Y);
    UIRect* bar = UIRect::Of(Hud("Force Bar"));
    // The bar's size is in canvas units while the finger is in screen pixels, so half the height
    // is multiplied by the canvas scale.
    const float halfH = bar->Size().Y / 2 * canvas->Scale();
    // The finger shares the cell's x and goes down three pixels inside the bar's lower edge, as
    // screen y grows downwards. That is on the bar, yet as near to the cell as the bar allows.
    const Platform::Vec2 from{cell.X, canvas->CanvasToScreen(bar->CanvasCenter()).Y + halfH - 3};
    const Platform::Vec2 onCanvas = canvas->ScreenToCanvas(from) - bar->CanvasCenter();
    ASSERT_LT(std::fabs(onCanvas.X), bar->Size().X / 2) << "the finger is on the bar";
    ASSERT_LT(std::fabs(onCanvas.Y), bar->Size().Y / 2) << "the finger is on the bar";
    // The bar is drawn here but does not claim the point, which is what lets the view pick up the
    // drag.
    EXPECT_FALSE(canvas->IsOverUI(from));
    Drag(from, dst);
    EXPECT_EQ(view.LastGesture, "link Ok");
    EXPECT_NE(world.Find(world.Cells[0], world.Cells[1]), nullptr);

    const Platform::Vec2 pause = OnScreen(Hud("Pause"));
    EXPECT_TRUE(canvas->IsOverUI(pause));
    Pointer(SDL_MOUSEMOTION, pause);
    Pointer(SDL_MOUSEBUTTONDOWN, pause);
    // Checked between press and release, since a touch wrongly taken by the view would be gone
    // again after the release.
    EXPECT_TRUE(view.Touches().empty()) << "the press on the button is no finger on the field";
    Pointer(SDL_MOUSEBUTTONUP, pause);
    // The earlier gesture is still the last one, so the tap on the button added none.
    EXPECT_EQ(view.LastGesture, "link Ok");
    ASSERT_TRUE(app->HasModal());
    EXPECT_EQ(app->Modals().back().S.Name, "pause");
}

}  // namespace
}  // namespace Ovalisk::UI::Testing
