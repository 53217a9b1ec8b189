/*
 * Drives the shop screen with simulated touches and compares what its skin cards, tabs and badge
 * show with what was saved. A test seeds the save, opens a tab, taps and steps frames so that
 * tweens and delayed actions can run. Most outcomes are then read back through `Stored()`, which
 * loads the save again, so a purchase that changed only memory would fail. Cards are looked up by
 * the skin's display name, while the save holds its short id, such as "purple".
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/App.h"
#include "game/draw/Theme.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/UIRect.h"
#include "tests/app/screens/TapFixture.h"
#include "ui/DesignBox.h"

namespace Ovalisk::UI::Testing {
namespace {

using Platform::Node;

class AppShopTest : public TapTest {
protected:
    void TearDown() override {
        // The worn skin is static state that the base fixture does not reset, so a test that wears
        // purple or cyan would otherwise pass it on to the next one.
        Game::Theme::SetSkin("green");
        TapTest::TearDown();
    }

    // A player owning the starting and the cyan skin, with the green one in use.
    static void Seed(int coins) {
        Game::SaveData& d = Game::Save::Data();
        d.consent = true;
        d.itemGiftShown = true;
        d.unlocked = 17;
        d.coins = coins;
        d.skins = {"green", "cyan"};
        d.skin = "green";
        Game::Save::Write();
    }

    // Tab 0 holds the skin cards and tab 2 the coins. Seed first, since the screen is built from
    // the save.
    void Open(int tab) {
        app->ShowShop(tab);
        Seconds(0.6f);
    }

    Node* Card(const std::string& skin) const { return app->CurrentScreen().Find("Skin Card / " + skin); }
    static Node* State(Node* card) { return card ? card->FindChild("State") : nullptr; }
    std::string Note(const std::string& skin) const {
        Platform::UIText* t = App::FindNote(Card(skin));
        return t ? t->Text() : std::string();
    }
    std::string StateLabel(const std::string& skin) const { return TextIn(State(Card(skin)), "Label"); }
    // Refers to the live component of a card that must exist, so values needed from before a tap
    // have to be copied out.
    const DesignBox& Box(const std::string& skin) const { return *Card(skin)->GetComponent<DesignBox>(); }

    // Replaces the data in memory with the stored save, dropping any change that was not written,
    // and returns a copy.
    static Game::SaveData Stored() {
        Game::Save::Load();
        return Game::Save::Data();
    }
};

TEST_F(AppShopTest, ASkinBoughtWithExactlyEnoughCoinsLeavesNoneAndIsWornAtOnce) {
    Seed(500);
    Open(0);
    ASSERT_EQ(StateLabel("暗黑紫"), "500 购买");
    ASSERT_TRUE(Tap(State(Card("暗黑紫"))));
    Seconds(0.4f);
    // The price equals the balance, so 500 - 500 = 0 and the purchase still goes through. One coin
    // less is refused in the next test.
    const Game::SaveData d = Stored();
    EXPECT_EQ(d.coins, 0);
    EXPECT_EQ(d.skin, "purple");
    EXPECT_NE(std::find(d.skins.begin(), d.skins.end(), "purple"), d.skins.end());
    EXPECT_EQ(Game::Theme::CurrentSkin().Id, "purple");
    EXPECT_EQ(StateLabel("暗黑紫"), "使用中");
    EXPECT_EQ(Note("暗黑紫"), "当前装备");
    EXPECT_EQ(Note("荧光绿"), "初始菌株");
    EXPECT_EQ(StateLabel("荧光绿"), "使用");
    EXPECT_EQ(Top(), "");
}

TEST_F(AppShopTest, OneCoinShortShakesTheButtonAndOpensTheShortfallAfterAMoment) {
    Seed(499);
    Open(0);
    Node* state = State(Card("暗黑紫"));
    // Copied before the taps, because the shake moves this same node and must bring it back here.
    const Platform::Vec2 rest = Platform::UIRect::Of(state)->AnchoredPosition;
    ASSERT_TRUE(Tap(state));
    ASSERT_TRUE(Tap(state)) << "an impatient second tap";
    Seconds(0.05f);
    EXPECT_NE(Platform::UIRect::Of(state)->AnchoredPosition.X, rest.X) << "the button shakes";
    EXPECT_EQ(Top(), "") << "the coin dialog waits for the shake";
    Seconds(0.3f);
    EXPECT_EQ(Top(), "coins");
    EXPECT_EQ(app->Modals().size(), 1u) << "one coin dialog however often it was tapped";
    EXPECT_EQ(Platform::UIRect::Of(state)->AnchoredPosition.X, rest.X);
    const Game::SaveData d = Stored();
    EXPECT_EQ(d.coins, 499);
    EXPECT_EQ(d.skin, "green");
    EXPECT_EQ(std::find(d.skins.begin(), d.skins.end(), "purple"), d.skins.end());
}

TEST_F(AppShopTest, WearingAnOwnedSkinRefreshesItsCardAndTheOneItReplaces) {
    Seed(0);
    Open(0);
    // Green is worn at this point, so its stroke and glow count serve as the measure of the
    // selected look that cyan must take over.
    const float selected = Box("荧光绿").StrokeWidth;
    const size_t glows = Box("荧光绿").Shadows.size();
    ASSERT_GT(glows, 0u);
    ASSERT_TRUE(Tap(State(Card("荧光蓝"))));
    Seconds(0.4f);
    EXPECT_EQ(Stored().skin, "cyan");
    EXPECT_EQ(Note("荧光蓝"), "当前装备");
    EXPECT_EQ(StateLabel("荧光蓝"), "使用中");
    EXPECT_EQ(Note("荧光绿"), "初始菌株");
    EXPECT_EQ(StateLabel("荧光绿"), "使用");

    const uint32_t cyan = Game::Theme::Skins[1].Color;
    const DesignBox& worn = Box("荧光蓝");
    EXPECT_EQ(worn.StrokeWidth, selected);
    EXPECT_NEAR(worn.StrokeColor.Z, Game::Theme::B(cyan) / 255.0f, 1e-3);
    ASSERT_EQ(worn.Shadows.size(), glows);
    EXPECT_NEAR(worn.Shadows[0].Color.Y, Game::Theme::G(cyan) / 255.0f, 1e-3) << "the glow takes the skin's colour";

    // Taking a skin off has to undo the whole selected look: no glow, a stroke of 1 and a quarter
    // of full opacity.
    const DesignBox& resting = Box("荧光绿");
    EXPECT_TRUE(resting.Shadows.empty());
    EXPECT_EQ(resting.StrokeWidth, 1);
    EXPECT_NEAR(resting.StrokeColor.W, 0.25f, 1e-3);
}

TEST_F(AppShopTest, TappingTheSkinInUseOrAnOwnedSkinCostsNothing) {
    Seed(100);
    Open(0);
    ASSERT_TRUE(Tap(State(Card("荧光绿"))));
    ASSERT_TRUE(Tap(State(Card("荧光蓝"))));
    Seconds(0.4f);
    EXPECT_EQ(Stored().coins, 100);
    EXPECT_EQ(Stored().skin, "cyan");
}

TEST_F(AppShopTest, TheSkinsTabBadgeCountsUnseenSkinsUntilTheSkinsTabOpens) {
    Seed(0);
    // Only green is marked as seen, so the badge reads 3. Cyan counts too, although the player
    // owns it.
    Game::Save::Data().skinsSeen = {"green"};
    Game::Save::Write();
    Open(1);
    Node* badge = DesignUI::Screen::FindIn(app->CurrentScreen().Find("Tab · 皮肤"), "Badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_EQ(TextIn(badge, "T"), "3");

    ASSERT_TRUE(Tap(app->CurrentScreen().Find("Tab · 皮肤")));
    Seconds(0.3f);
    ASSERT_EQ(app->ScreenName(), "shop");
    EXPECT_EQ(Stored().skinsSeen.size(), Game::Theme::Skins.size());
    EXPECT_FALSE(DesignUI::Screen::FindIn(app->CurrentScreen().Find("Tab · 皮肤"), "Badge")->ActiveSelf())
        << "no badge on the tab that is showing";

    // The badge would be hidden on the open tab anyway. Looking from another tab shows that it
    // stays away because the skins were recorded as seen.
    Open(2);
    EXPECT_FALSE(DesignUI::Screen::FindIn(app->CurrentScreen().Find("Tab · 皮肤"), "Badge")->ActiveSelf());
}

// The design draws the items tab selected; on the coin tab that look moves to the coin tab.
TEST_F(AppShopTest, TheSelectedTabLookFollowsTheCurrentTab) {
    Seed(0);
    Open(2);
    const App::Screen& s = app->CurrentScreen();
    // The nodes keep their design names while labels and places are swapped: the node named 道具 now
    // reads 金币 and sits on the right. Tapping it therefore hits the current tab, and the node
    // named 金币 leads to the items.
    Node* items = s.Find("Tab · 道具");
    Node* coins = s.Find("Tab · 金币");
    EXPECT_EQ(TextIn(items, "Label"), "金币");
    EXPECT_EQ(TextIn(coins, "Label"), "道具");
    EXPECT_GT(Platform::UIRect::Of(items)->AnchoredPosition.X, Platform::UIRect::Of(coins)->AnchoredPosition.X);

    ASSERT_TRUE(Tap(items));
    Seconds(0.1f);
    EXPECT_EQ(TextIn(app->CurrentScreen().Find("Header"), "Sub"), "SHOP · 金币与礼包") << "the current tab does nothing";
    ASSERT_TRUE(Tap(coins));
    Seconds(0.1f);
    EXPECT_EQ(TextIn(app->CurrentScreen().Find("Header"), "Sub"), "SHOP · 道具可用金币购买，也可以每天看广告领取");
}

}  // namespace
}  // namespace Ovalisk::UI::Testing
