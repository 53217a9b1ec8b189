/*
 * Drives the settings screen and its reset dialog with simulated touches, then checks the save.
 * Switches are tapped and the save is reloaded from storage, which shows that the change was
 * written and not just held in memory. The reset needs a finger held on the track: Press puts it
 * down and runs frames, Steps lets more time pass and Lift releases it at the same spot. A full
 * hold floods the screen red before the progress is wiped and the splash screen returns. A last
 * test checks that the shell's own memory of the run goes as well.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/shell/App.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/UIRect.h"
#include "tests/app/screens/MouseEvent.h"
#include "tests/app/screens/ResultFixture.h"
#include "tests/app/screens/TapFixture.h"
#include "ui/PressRelay.h"

namespace Ovalisk::UI::Testing {
namespace {

using Platform::Node;
using Platform::UIRect;

// Times of a held finger are counted in frames of a sixtieth of a second, so 90 frames are 1.5 s.
class AppSettingsTest : public TapTest {
protected:
    void Open() {
        // Set for each test that opens the settings, which is why the reset test can expect
        // consent to be kept.
        Game::Save::Data().consent = true;
        app->ShowSettings();
        Seconds(0.5f);
    }
    void OpenReset() {
        // A failed ASSERT in here leaves only this helper; the calling test goes on.
        Open();
        ASSERT_TRUE(Tap(app->CurrentScreen().Find("Btn Danger")));
        ASSERT_EQ(Top(), "reset");
        Seconds(0.4f);
    }
    Node* Track() const { return OnTop("Hold To Confirm"); }
    Node* Bar() const { return OnTop("Hold Progress 40%"); }
    // How full the bar is drawn, 0 when it is hidden.
    float Shown() const {
        // The fill is the ratio of the two widths: a bar of 300 on a track of 400 gives 0.75.
        if (!Bar()->ActiveSelf()) return 0;
        return UIRect::Of(Bar())->Size().X / UIRect::Of(Track())->Size().X;
    }

    // A finger goes down on the node and stays there for `frames` frames.
    void Press(Node* node, int frames) {
        canvas->Refresh();
        // Kept as a member because Lift must release at the point where the finger went down, even
        // if the node is gone by then.
        _at = canvas->CanvasToScreen(UIRect::Of(node)->CanvasCenter());
        input.HandleEvent(MouseEvent(SDL_MOUSEBUTTONDOWN, _at));
        Steps(frames);
    }
    void Lift() {
        input.HandleEvent(MouseEvent(SDL_MOUSEBUTTONUP, _at));
        Steps(1);
    }
    void Steps(int frames) {
        // BeginFrame comes after Frame, so an event handed in before Steps meets a frame before
        // input moves on to the next one.
        for (int i = 0; i < frames; ++i) {
            Frame();
            input.BeginFrame();
        }
    }

private:
    Platform::Vec2 _at;
};

TEST_F(AppSettingsTest, EachSwitchFlipsItsOwnSettingAndWritesIt) {
    struct Row {
        const char* Name;
        // A pointer to member lets one loop read and compare whichever flag a row controls.
        bool Game::SaveData::*Flag;
    };
    const std::vector<Row> rows = {{"Row · 音效", &Game::SaveData::sound},
                                   {"Row · 音乐", &Game::SaveData::music},
                                   {"Row · 震动", &Game::SaveData::haptics},
                                   {"Row · 直接开打", &Game::SaveData::skipPrep}};
    Open();
    for (const Row& row : rows) {
        // A copy, since the tap changes the live data in place.
        const Game::SaveData before = Game::Save::Data();
        ASSERT_TRUE(Tap(app->CurrentScreen().Find(row.Name))) << row.Name;
        // Reloading replaces the data in memory, so a flip that was never written would show up as
        // unchanged.
        Game::Save::Load();
        const Game::SaveData& after = Game::Save::Data();
        EXPECT_EQ(after.*row.Flag, !(before.*row.Flag)) << row.Name << " is flipped and stored";
        for (const Row& other : rows) {
            if (other.Flag == row.Flag) continue;
            EXPECT_EQ(after.*other.Flag, before.*other.Flag) << row.Name << " moves " << other.Name;
        }
    }
}

TEST_F(AppSettingsTest, TheSkipSwitchBringsThePreparationScreenBack) {
    Game::Save::Data().skipPrep = true;
    ASSERT_FALSE(App::PrepEnabled(5));
    Open();
    ASSERT_TRUE(Tap(app->CurrentScreen().Find("Row · 直接开打")));
    EXPECT_TRUE(App::PrepEnabled(5));
    Game::Save::Load();
    EXPECT_FALSE(Game::Save::Data().skipPrep);
    Back();
    EXPECT_EQ(app->ScreenName(), "menu") << "back leaves the settings for the menu";
}

TEST_F(AppSettingsTest, TheWarningCountsWhatIsLostButNotTheStartingSkin) {
    struct Case {
        std::vector<std::string> Skins;
        std::vector<int32_t> Stars;
        int32_t Coins;
        std::string Warning;
    };
    // The stars are summed (3 + 3 + 2 = 8), the coins grouped in thousands, and "green" left out
    // of the skins, so three owned skins count as two. An empty skin list gives 0, not a negative
    // number.
    const std::vector<Case> cases = {
        {{"green"}, {}, 0, "0 颗星、0 金币和 0 款已拥有皮肤将被永久清除，无法恢复。"},
        {{"green", "cyan", "purple"}, {3, 3, 2}, 12480, "8 颗星、12,480 金币和 2 款已拥有皮肤将被永久清除，无法恢复。"},
        {{}, {1}, 7, "1 颗星、7 金币和 0 款已拥有皮肤将被永久清除，无法恢复。"},
    };
    for (const Case& c : cases) {
        Game::SaveData& d = Game::Save::Data();
        d.skins = c.Skins;
        d.stars = c.Stars;
        d.coins = c.Coins;
        OpenReset();
        EXPECT_EQ(TextIn(app->Modals().back().S.Root, "Desc"), c.Warning);
        Back();
        // Gives the dialog time to close before the next case opens its own.
        Seconds(0.3f);
        EXPECT_FALSE(app->HasModal()) << "back closes the dialog";
    }
}

TEST_F(AppSettingsTest, TheResetRowAndItsButtonOpenOneDialog) {
    Open();
    ASSERT_TRUE(Tap(app->CurrentScreen().Find("Row · 重置进度")));
    // Either way in must open exactly one dialog; the row is tried here and the button after
    // cancelling.
    ASSERT_EQ(app->Modals().size(), 1u);
    EXPECT_EQ(Top(), "reset");
    EXPECT_FALSE(Bar()->ActiveSelf()) << "the bar starts empty";
    ASSERT_TRUE(Tap(OnTop("取消")));
    Seconds(0.3f);
    ASSERT_TRUE(Tap(app->CurrentScreen().Find("Btn Danger")));
    EXPECT_EQ(app->Modals().size(), 1u);
}

TEST_F(AppSettingsTest, ReleasingEarlyDrainsTheBarAndResetsNothing) {
    Game::Save::Data().coins = 500;
    OpenReset();
    // 1.5 s of the 2 s hold, which is 0.75 of the track.
    Press(Track(), 90);
    EXPECT_NEAR(Shown(), 0.75f, 0.02f) << "a second and a half fills three quarters";
    // The bar's centre minus half its width is its left end. On a track of 400 a fill of 0.75 is
    // 300 wide and centred at -50, so its left end is -200, the same as the track's.
    EXPECT_NEAR(UIRect::Of(Bar())->AnchoredPosition.X - Shown() * UIRect::Of(Track())->Size().X / 2,
                -UIRect::Of(Track())->Size().X / 2, 0.5f)
        << "the bar grows from the track's left end";
    Lift();
    // Lift has already run one frame, so this makes 16 after the release, about 0.27 s. The five
    // that follow bring it to 0.35 s, past the 0.3 s drain.
    Steps(15);
    EXPECT_GT(Shown(), 0.05f) << "a quarter second after the release some is left";
    Steps(5);
    EXPECT_EQ(Shown(), 0) << "0.3 s drain it";
    Seconds(1);
    EXPECT_EQ(Top(), "reset");
    EXPECT_EQ(Game::Save::Data().coins, 500);
}

TEST_F(AppSettingsTest, HoldingTwoSecondsResetsTheProgressAndStartsOver) {
    Game::SaveData& d = Game::Save::Data();
    d.coins = 9000;
    d.stars = {3, 2};
    d.unlocked = 3;
    d.skins = {"green", "cyan"};
    d.music = false;
    d.skipPrep = true;
    OpenReset();
    // 114 frames are 1.9 s, just short of the full hold; the next eight carry it to about 2.03 s.
    Press(Track(), 114);
    EXPECT_EQ(Top(), "reset") << "1.9 s are not enough";
    EXPECT_EQ(Game::Save::Data().coins, 9000);
    Steps(8);
    EXPECT_NE(OnModalLayer("Red Flood"), nullptr) << "the screen floods red";
    EXPECT_EQ(Game::Save::Data().coins, 9000) << "the flood comes first";
    // Half a second for the flood to finish; only then is the progress wiped. The finger stays
    // down meanwhile and is lifted after the dialog has gone.
    Steps(30);
    Lift();
    const Game::SaveData& fresh = Game::Save::Data();
    EXPECT_EQ(fresh.coins, 0);
    EXPECT_TRUE(fresh.stars.empty());
    EXPECT_EQ(fresh.unlocked, 1);
    EXPECT_EQ(fresh.skins, std::vector<std::string>{"green"});
    // These were set before the reset, so the check shows that they outlive the wipe while the
    // progress does not.
    EXPECT_TRUE(fresh.consent && !fresh.music && fresh.skipPrep) << "consent and switches stay";
    EXPECT_EQ(OnModalLayer("Red Flood"), nullptr);
    EXPECT_FALSE(app->HasModal());
    EXPECT_EQ(app->ScreenName(), "splash");
}

// The shell's memory of the old run goes with the progress: the armed aid, the loadout, the match.
class AppResetRunTest : public ResultTest {};

TEST_F(AppResetRunTest, AResetForgetsTheRunTheShellRemembers) {
    Game::SaveData& d = Game::Save::Data();
    d.consent = true;
    d.itemGiftShown = true;
    d.unlocked = 8;
    d.items = {1, 0, 1, 0, 1, 0};
    app->ShowPrep(5);
    // Picking a card first is what gives the shell a loadout to remember; the assertion below
    // confirms that it is not empty.
    Click(app->CurrentScreen().Root->Find("Card 壁膜加固"));
    Click(app->CurrentScreen().Find("Btn · 不带道具直接开打"));
    ASSERT_TRUE(app->CurrentMatch());
    ASSERT_FALSE(app->LastLoadout().empty());
    // The aid card is opened and bound directly, which arms the aid for the level without having
    // to lose it repeatedly.
    DesignUI::Screen offer = app->OpenModal("loseaid");
    app->BindAidCard(offer);
    Click(offer.Find("Btn · 看广告启用援助"));
    ASSERT_TRUE(ads->Ready);
    ads->Ready(true);
    ads->Done(true);
    ASSERT_EQ(app->AidLevel(), 5);

    app->ShowSettings();
    app->ShowReset();
    Node* track = Top().Find("Hold To Confirm");
    // The press goes straight to the relay and is never released, so 2.6 s cover the two-second
    // hold and the flood after it.
    track->GetComponent<PressRelay>()->Down();
    Seconds(2.6f);
    ASSERT_EQ(app->ScreenName(), "splash");
    // -1 stands for no armed aid.
    EXPECT_EQ(app->AidLevel(), -1);
    EXPECT_TRUE(app->LastLoadout().empty());
    EXPECT_FALSE(app->CurrentMatch());
}

}  // namespace
}  // namespace Ovalisk::UI::Testing
