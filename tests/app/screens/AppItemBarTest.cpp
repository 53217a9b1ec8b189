#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "app/shell/App.h"
#include "core/AIController.h"
#include "core/Cell.h"
#include "core/Fac.h"
#include "core/Levels.h"
#include "core/World.h"
#include "game/match/GameView.h"
#include "game/progress/Items.h"
#include "platform/Input.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "tests/app/screens/MouseEvent.h"
#include "tests/app/shell/AppFixture.h"
#include "ui/DesignButton.h"
#include "ui/UIVector.h"

namespace Ovalisk::UI::Testing {
namespace {

using Core::Fac;
using Game::Items;
using Platform::Node;
using Platform::Vec2;

// Searches the node and then its children, depth first, for a label whose text matches exactly. A
// null node simply gives false, so callers can pass the result of a lookup directly.
bool HasText(Node* node, const std::string& text) {
    if (!node) return false;
    if (auto* t = node->GetComponent<Platform::UIText>(); t && t->Text() == text) return true;
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        if (HasText(node->Child(i), text)) return true;
    }
    return false;
}

// The first level from the paid ones on with both opponents on the field.
int TwoOpponentLevel() {
    const auto& all = Core::Levels::All();
    for (size_t i = 10; i < all.size(); ++i) {
        bool red = false, orange = false;
        for (const Core::CellDef& c : all[i].Cells) {
            red = red || c.F == Fac::Red;
            orange = orange || c.F == Fac::Orange;
        }
        if (red && orange) return static_cast<int>(i);
    }
    // Used when no level from index 10 on has both colours. It is the same level Start uses by
    // default.
    return 12;
}

// A real match under a stand-in HUD, with the item bar's tick as the screen's tick, and touches
// through the real input path: the canvas hands them to the buttons, the view gets those that
// are not over the interface.
class ItemBarTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        cam->SetViewport(ScreenW, ScreenH);
        input.SetScreen(ScreenW, ScreenH, {1, 1});
        canvas->SetInput(&input);
        Game::GameView::InputSource = &input;
        Game::GameView::OverUI = [this](Vec2 p) { return canvas->IsOverUI(p); };
        Store("hudstand", {RootNode()});
    }

    void TearDown() override {
        // The hooks are static and the callback captures this fixture, so both are cleared before
        // the base class tears down the canvas.
        Game::GameView::InputSource = nullptr;
        Game::GameView::OverUI = nullptr;
        AppTest::TearDown();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            // Runs after the frame, unlike a clear at the start: events sent by Mouse before Step
            // are seen by the first frame and dropped before the second, so one press is not
            // handled twice.
            input.BeginFrame();
        }
    }

    // Starts `level` carrying `items`; false when the bar was not built.
    bool Start(const std::vector<int>& items, int level = 12) {
        App::Match m;
        m.Level = level;
        m.Items = items;
        app->BeginMatch(m);
        if (!app->View()) return false;
        return Build(*app->CurrentMatch());
    }

    bool Build(const App::Match& m) {
        // The screen is opened before the bar is requested, so hud.Root can be searched even when
        // no bar comes of it.
        hud = app->OpenScreen("hudstand");
        // An empty tick means that no bar was built. Otherwise it becomes the screen's tick, and
        // 60 frames run before the test starts to tap.
        App::Tick tick = app->BuildItemBar(hud, m);
        if (!tick) return false;
        app->SetTick(std::move(tick));
        Step(60);
        return true;
    }

    Node* Button(int id) { return hud.Root->Find("Item " + Items::All[static_cast<size_t>(id)].Name); }
    Node* Banner() { return hud.Root->Find("Hint Banner · 选择细胞"); }
    Game::GameView& View() { return *app->View(); }
    Core::World& World() { return *app->View()->World(); }

    void Mouse(Uint32 type, Vec2 screen) {
        const SDL_Event e = MouseEvent(type, screen);
        input.HandleEvent(e);
    }
    // Press and release fall into separate frames, so the button sees both a held and a released
    // pointer. The two frames at the end let the bar's tick act on the result.
    void TapAt(Vec2 screen) {
        Mouse(SDL_MOUSEMOTION, screen);
        Mouse(SDL_MOUSEBUTTONDOWN, screen);
        Step();
        Mouse(SDL_MOUSEBUTTONUP, screen);
        Step(2);
    }
    Vec2 ScreenOf(Node* node) { return canvas->CanvasToScreen(Platform::UIRect::Of(node)->CanvasCenter()); }
    void Tap(Node* node) { TapAt(ScreenOf(node)); }

    Vec2 CellOnScreen(const Core::Cell& c) { return View().WorldToScreen(c.X, c.Y); }
    // Cells under the interface are passed over, because a tap there would not reach the view. The
    // result is null if no player cell is in the open.
    Core::Cell* OpenPlayerCell() {
        for (Core::Cell& c : World().Cells) {
            if (c.Faction == Fac::Player && !canvas->IsOverUI(CellOnScreen(c))) return &c;
        }
        return nullptr;
    }
    // A point of the field, clear of the interface, with no cell in picking reach.
    bool EmptySpot(Vec2& out) {
        // Walks the screen in steps of 40 pixels and takes the first point that is off the
        // interface and has no cell within 60 field units. The distance is measured in the field,
        // so the point is converted first.
        for (int y = 40; y < ScreenH; y += 40) {
            for (int x = 40; x < ScreenW; x += 40) {
                const Vec2 p{static_cast<float>(x), static_cast<float>(y)};
                const Core::V2 w = View().ToWorld(p);
                if (canvas->IsOverUI(p) || World().CellNear(w.X, w.Y, 60, nullptr)) continue;
                out = p;
                return true;
            }
        }
        return false;
    }

    Platform::Input input;
    DesignUI::Screen hud;
};

TEST_F(ItemBarTest, FreezeStopsTheOpponentsOnlyForItsDuration) {
    // The menu's demo match has a computer on the player's side too.
    app->EnsureDemo();
    App::Match m;
    m.Items = {Items::Freeze};
    ASSERT_TRUE(Build(m));
    bool playerAi = false;
    for (const auto& ai : View().AIs()) playerAi = playerAi || ai->Faction == Fac::Player;
    ASSERT_TRUE(playerAi);
    // Calls the handler directly instead of tapping. No frame runs before the checks, so FrozenFor
    // is still exactly 8.
    Button(Items::Freeze)->GetComponent<DesignButton>()->OnClick();
    for (const auto& ai : View().AIs()) {
        if (ai->Faction == Fac::Player)
            EXPECT_EQ(ai->FrozenFor, 0) << "the player's side plays on";
        else
            EXPECT_EQ(ai->FrozenFor, 8) << ai->Faction;
    }
    EXPECT_TRUE(HasText(app->ModalLayer(), "冰封抑菌：敌方 8 秒不做新决策"));
}

TEST_F(ItemBarTest, HasteLastsThirtySecondsOfMatchTime) {
    ASSERT_TRUE(Start({Items::Haste}));
    Node* button = Button(Items::Haste);
    Tap(button);
    // Read just after the tap, so it lies at or slightly past the item's start. The jumps below to
    // 29.9 and 30 seconds later then fall on either side of the end.
    const float used = World().Time;
    EXPECT_FLOAT_EQ(World().Mods.ExtendMul[Fac::Player], 1.8f);
    EXPECT_FLOAT_EQ(World().Mods.CostMul[Fac::Player], 0.7f);
    EXPECT_FLOAT_EQ(World().Mods.ExtendMul[Fac::Red], 1.0f) << "only the player's tentacles";
    Node* countdown = DesignUI::Screen::FindIn(button, "Countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_TRUE(countdown->ActiveSelf());
    EXPECT_EQ(DesignUI::Screen::TextOf(countdown)->Text(), "30s");
    auto* ring = button->FindChild("Ring Live")->GetComponent<UIVector>();
    EXPECT_GT(ring->V.VertexCount(), 0u);

    // Moves the match clock instead of stepping some thirty seconds of frames. The effect must
    // therefore follow World().Time and not a count of frames.
    World().Time = used + 29.9f;
    Step();
    EXPECT_FLOAT_EQ(World().Mods.ExtendMul[Fac::Player], 1.8f) << "still running";
    // The remaining seconds are rounded up: with about a tenth of a second left the label still
    // reads 1s, not 0s.
    EXPECT_EQ(DesignUI::Screen::TextOf(countdown)->Text(), "1s");
    World().Time = used + 30;
    Step();
    EXPECT_FLOAT_EQ(World().Mods.ExtendMul[Fac::Player], 1.0f);
    EXPECT_FLOAT_EQ(World().Mods.CostMul[Fac::Player], 1.0f);
    EXPECT_FALSE(countdown->ActiveSelf());
    EXPECT_EQ(ring->V.VertexCount(), 0u);
    // Ten more ticks after the end, to show that the "Empty" mark is added once and not again in
    // each tick.
    Step(10);
    int empties = 0;
    for (size_t i = 0; i < button->ChildCount(); ++i) empties += button->Child(i)->Name() == "Empty";
    EXPECT_EQ(empties, 1);
    EXPECT_FLOAT_EQ(App::FindStartIn(button, "Art ·")->GetComponent<Platform::UICanvasGroup>()->Alpha, 0.3f);
}

TEST_F(ItemBarTest, TheShieldPicksAnOwnCellOrIsCancelled) {
    ASSERT_TRUE(Start({Items::Wall}));
    Node* button = Button(Items::Wall);
    Tap(button);
    EXPECT_TRUE(Banner()->ActiveSelf());
    EXPECT_TRUE(View().PickCell);
    // The same button starts and cancels the pick. Cancelling leaves the item available, which the
    // next tap relies on.
    Tap(button);
    EXPECT_FALSE(Banner()->ActiveSelf()) << "a second press cancels";
    EXPECT_FALSE(View().PickCell);

    Tap(button);
    Vec2 spot;
    ASSERT_TRUE(EmptySpot(spot));
    // The tap lands on the field but hits no cell. It has to end the pick without shielding
    // anything, hence the loop over all cells below.
    TapAt(spot);
    EXPECT_FALSE(Banner()->ActiveSelf()) << "a tap beside every own cell cancels";
    EXPECT_FALSE(View().PickCell);
    for (const Core::Cell& c : World().Cells) EXPECT_EQ(c.Shield, 0);

    Tap(button);
    ASSERT_TRUE(View().PickCell) << "a cancelled pick leaves the item unused";
    Core::Cell* cell = OpenPlayerCell();
    ASSERT_NE(cell, nullptr);
    TapAt(CellOnScreen(*cell));
    // The tolerance leaves room for the frames that TapAt runs after the cell is picked.
    EXPECT_NEAR(cell->Shield, 20, 0.1f);
    EXPECT_FALSE(Banner()->ActiveSelf());
    EXPECT_FALSE(View().PickCell);
    EXPECT_TRUE(HasText(app->ModalLayer(), "壁膜加固：20 秒内受到的伤害减半"));

    Tap(button);
    EXPECT_FALSE(Banner()->ActiveSelf()) << "used up";
    EXPECT_FALSE(View().PickCell);
}

TEST_F(ItemBarTest, AnItemWorksOncePerMatch) {
    ASSERT_TRUE(Start({Items::Freeze, Items::Haste}, TwoOpponentLevel()));
    Tap(Button(Items::Freeze));
    Tap(Button(Items::Haste));
    // The first effects are wiped by hand, so if a second press worked, it would show up as a
    // fresh value.
    for (const auto& ai : View().AIs()) ai->FrozenFor = 0;
    World().Mods.ExtendMul[Fac::Player] = 1;
    Tap(Button(Items::Freeze));
    Tap(Button(Items::Haste));
    for (const auto& ai : View().AIs()) EXPECT_EQ(ai->FrozenFor, 0);
    EXPECT_EQ(World().Mods.ExtendMul[Fac::Player], 1);
}

TEST_F(ItemBarTest, TheEndOfTheMatchEndsThePick) {
    ASSERT_TRUE(Start({Items::Wall, Items::Freeze}));
    Tap(Button(Items::Wall));
    ASSERT_TRUE(Banner()->ActiveSelf());
    // Giving each non-neutral cell to the player leaves no opponent, so the match is decided
    // within the next two frames while the pick is still open.
    for (Core::Cell& c : World().Cells) {
        if (c.Faction != Fac::Neutral) c.Faction = Fac::Player;
    }
    Step(2);
    ASSERT_TRUE(View().Ended());
    EXPECT_FALSE(Banner()->ActiveSelf());
    EXPECT_FALSE(View().PickCell);
    Tap(Button(Items::Freeze));
    for (const auto& ai : View().AIs()) EXPECT_EQ(ai->FrozenFor, 0) << "a decided match takes no items";
    Tap(Button(Items::Wall));
    EXPECT_FALSE(Banner()->ActiveSelf());
}

TEST_F(ItemBarTest, APausedMatchTakesNoItems) {
    ASSERT_TRUE(Start({Items::Freeze, Items::Haste}, TwoOpponentLevel()));
    // The position is taken before the dialog opens, so the tap is aimed at the place where the
    // button stands beneath it.
    const Vec2 freeze = ScreenOf(Button(Items::Freeze));
    StoreDialog("pausestand");
    DesignUI::Screen dialog = app->OpenModal("pausestand");
    View().Paused = true;
    Step(30);
    TapAt(freeze);
    for (const auto& ai : View().AIs()) EXPECT_EQ(ai->FrozenFor, 0) << "the dialog takes the tap";

    // Even a press that reaches the bar does nothing while the match stands still.
    app->CloseModal(dialog);
    // Gives the dialog time to leave, so the next tap reaches the bar. The match is still paused,
    // since closing this dialog does not touch View().Paused.
    Step(30);
    Tap(Button(Items::Haste));
    EXPECT_EQ(World().Mods.ExtendMul[Fac::Player], 1);
    View().Paused = false;
    Tap(Button(Items::Haste));
    EXPECT_FLOAT_EQ(World().Mods.ExtendMul[Fac::Player], 1.8f) << "nothing was used up while paused";
    Tap(Button(Items::Freeze));
    // Not compared with exactly 8, because the freeze runs down during the frames of the tap.
    for (const auto& ai : View().AIs()) EXPECT_GT(ai->FrozenFor, 7.9f);
}

TEST_F(ItemBarTest, ButtonsStandRightAlignedApart) {
    const std::vector<std::vector<int>> loadouts = {
        {Items::Wall}, {Items::Freeze, Items::Haste}, {Items::Haste, Items::Wall, Items::Freeze}};
    for (const std::vector<int>& items : loadouts) {
        ASSERT_TRUE(Start(items));
        const float barW = Platform::UIRect::Of(hud.Root->Find("Item Bar"))->Size().X;
        const float n = static_cast<float>(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            Node* button = Button(items[i]);
            ASSERT_NE(button, nullptr);
            // The last button's centre is 56 units from the bar's right edge, and each earlier one
            // is 146 further left. With three items the offsets from that edge are 348, 202 and
            // 56, so the order of the loadout is kept from left to right.
            EXPECT_FLOAT_EQ(Platform::UIRect::Of(button)->AnchoredPosition.X, barW / 2 - 56 - 146 * (n - 1 - i))
                << items.size() << " items, #" << i;
            EXPECT_EQ(Platform::UIRect::Of(button)->AnchoredPosition.Y, 0);
            // The live ring has to be the button's last child, after the rest of its contents.
            Node* ring = button->Child(button->ChildCount() - 1);
            EXPECT_EQ(ring->Name(), "Ring Live");
            EXPECT_EQ(Platform::UIRect::Of(ring)->Size(), (Vec2{140, 140}));
        }
    }
}

TEST_F(ItemBarTest, NoActiveItemNoBar) {
    // Three ways to end up without a bar: an empty loadout, items that have no button during a
    // match, and such an item together with the ids 99 and -1, which must be ignored and not
    // looked up.
    const std::vector<std::vector<int>> loadouts = {{}, {Items::Boost, Items::Scout}, {Items::Revive, 99, -1}};
    for (const std::vector<int>& items : loadouts) {
        EXPECT_FALSE(Start(items)) << items.size();
        EXPECT_EQ(hud.Root->Find("Item Bar"), nullptr);
    }
}

}  // namespace
}  // namespace Ovalisk::UI::Testing
