/*
 * Drives the rewarded-ad offer with simulated taps, the back key and passing time, and checks what
 * it pays and when it ends. Offer() builds an offer whose Grant and Done callbacks count into
 * grants and dones, so paying twice or ending twice shows up as a 2. A typical test shows the
 * offer, taps the watch button, lets the load and play time pass, then reads the counters, the top
 * dialog and the ads left for the slot. Loops over several cases reset the counters themselves,
 * because one fixture object serves the whole test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/App.h"
#include "game/progress/Ads.h"
#include "game/progress/IAdProvider.h"
#include "game/progress/Items.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "game/progress/Stamina.h"
#include "game/progress/TestAdProvider.h"
#include "platform/UICanvasGroup.h"
#include "tests/app/screens/TapFixture.h"
#include "ui/DesignBox.h"
#include "ui/DesignButton.h"

namespace Ovalisk::UI::Testing {
namespace {

using Game::AdSlot;
using Platform::Node;

// An ad network with no ad to give.
class NoFillProvider : public Game::IAdProvider {
public:
    // Answers inside the call, so the offer meets the failure without any simulated load time.
    void Load(std::function<void(bool)> ready) override { ready(false); }
    void Play(std::function<void(bool)> completed) override { completed(false); }
};

class AppAdOfferTest : public TapTest {
protected:
    // The stamina offer, counting what it pays and how often it ends.
    App::AdOffer Offer() {
        // Left and Limit keep their defaults here; a test that needs fixed counts sets them on the
        // returned offer.
        App::AdOffer o;
        o.Slot = AdSlot::Stamina;
        o.Title = "补充培养液";
        o.Icon = "培养液";
        o.Name = "培养液";
        o.Amount = "+2";
        o.Desc = "看一段约 30 秒的广告，奖励立即到账";
        o.Claimed = "+2 培养液";
        // Both callbacks capture the fixture, so the offer must not be run after the test object
        // is gone.
        o.Grant = [this] { ++grants; };
        o.Done = [this] { ++dones; };
        return o;
    }

    Node* Watch() const { return OnTop("Btn · 看广告"); }
    // Needs the offer on top: the node and its button are used without a null check.
    bool WatchEnabled() const { return Watch()->GetComponent<DesignButton>()->Interactable(); }
    std::string WatchLabel() const { return TextIn(Watch(), "Label"); }

    // The simulated ad's close line.
    Node* AdClose() const {
        // The loop condition also covers a missing ad, so the result is null both when no
        // simulated ad is shown and when it has no close line.
        Node* ad = OnModalLayer("Test Ad");
        for (size_t i = 0; ad && i < ad->ChildCount(); ++i) {
            auto* t = ad->Child(i)->GetComponent<Platform::UIText>();
            if (t && t->Text() == "关闭（不领奖励）") return ad->Child(i);
        }
        return nullptr;
    }

    int grants = 0;
    int dones = 0;
};

// Every way of closing is used twice in a row, and dones must still be 1: the second tap or back
// key may not end the offer again.
TEST_F(AppAdOfferTest, AnOfferWithNoAdsLeftGoesStraightToTheExhaustedDialog) {
    struct Case {
        const char* Closer;  // nullptr: the back key
    };
    for (const Case& c : {Case{"Btn · 知道了"}, Case{"Btn · 关闭"}, Case{nullptr}}) {
        SCOPED_TRACE(c.Closer ? c.Closer : "back");
        dones = 0;
        app->ShowAdOffer([&] {
            App::AdOffer o = Offer();
            o.Left = 0;
            return o;
        }());
        ASSERT_EQ(Top(), "adstates");
        Node* panel = OnTop("Game Panel · 今日次数用完");
        EXPECT_TRUE(OnTop("State · 今日次数用完")->ActiveSelf());
        EXPECT_FALSE(OnTop("State · 加载失败")->ActiveSelf());
        EXPECT_EQ(TextIn(panel, "Title"), "补充培养液");
        EXPECT_FALSE(
            DesignUI::Screen::FindIn(panel, "Btn · 明天再来")->GetComponent<DesignButton>()->Interactable());
        Seconds(0.4f);
        if (c.Closer) {
            ASSERT_TRUE(Tap(DesignUI::Screen::FindIn(panel, c.Closer)));
            ASSERT_TRUE(Tap(DesignUI::Screen::FindIn(panel, c.Closer))) << "a second tap while it fades";
        } else {
            Back();
            Back();
        }
        Seconds(0.4f);
        EXPECT_EQ(dones, 1);
        EXPECT_FALSE(app->HasModal()) << Top();
    }
    // Ads used up for the slot itself lead there too.
    for (int i = 0; i < Game::Ads::Limit(AdSlot::Stamina); ++i) Game::Ads::Count(AdSlot::Stamina);
    // Left is not set this time, so the exhausted dialog can only come from the slot's own count,
    // which the loop above has brought to its limit.
    app->ShowAdOffer(Offer());
    EXPECT_EQ(Top(), "adstates");
}

TEST_F(AppAdOfferTest, TheOfferShowsTheAdsLeftAsGoldDotsUpToTheLimit) {
    App::AdOffer o = Offer();
    // With 1 of 3 left, dot 0 is gold, dots 1 and 2 are faint, and dots 3 and 4 are hidden.
    o.Left = 1;
    o.Limit = 3;
    app->ShowAdOffer(o);
    ASSERT_EQ(Top(), "adreward");
    EXPECT_EQ(app->Modals().back().S.Text("Value · 剩余次数")->Text(), "1 / 3");
    const std::vector<Node*> dots = app->Modals().back().S.FindAll("Dot");
    // The dialog holds five dots whatever the limit is; the surplus is switched off, not removed.
    ASSERT_EQ(dots.size(), 5u);
    // Vec4 compares its floats exactly, so the expected colour has to be worked out as 211 / 255
    // and not typed as a rounded decimal.
    const Platform::Vec4 gold{1, 211 / 255.0f, 92 / 255.0f, 1};
    const Platform::Vec4 faint{1, 1, 1, 0.14f};
    for (size_t i = 0; i < dots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dots[i]->ActiveSelf(), i < 3);
        if (i < 3) {
            EXPECT_EQ(dots[i]->GetComponent<DesignBox>()->Fill, i < 1 ? gold : faint);
        }
    }
}

TEST_F(AppAdOfferTest, DecliningEndsTheOfferOnce) {
    // The cast gives the null entry the same type as the strings; a bare nullptr would leave the
    // loop's list without a common type.
    for (const char* closer : {"Btn · 算了", "Btn · 关闭", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(closer ? closer : "back");
        dones = 0;
        app->ShowAdOffer(Offer());
        Seconds(0.4f);
        if (closer) {
            Node* node = OnTop(closer);
            ASSERT_TRUE(Tap(node));
            // The result of the second tap is not checked, as the button may no longer take it.
            // What counts is that dones stays at 1.
            Tap(node);
        } else {
            Back();
            Back();
        }
        Seconds(0.4f);
        EXPECT_EQ(dones, 1);
        EXPECT_EQ(grants, 0);
        EXPECT_FALSE(app->HasModal()) << Top();
    }
}

TEST_F(AppAdOfferTest, ClosingTheSimulatedAdEarlyKeepsTheOfferOpenAndUsable) {
    app->ShowAdOffer(Offer());
    Seconds(0.4f);
    ASSERT_TRUE(Tap(Watch()));
    EXPECT_FALSE(WatchEnabled());
    EXPECT_EQ(WatchLabel(), "加载中…");
    // Stops 0.2 seconds past the load time, when the ad is on screen but has not yet finished.
    Seconds(Game::TestAdProvider::LoadSeconds + 0.2f);
    ASSERT_NE(AdClose(), nullptr) << "the simulated ad covers the screen";
    ASSERT_TRUE(Tap(AdClose()));
    Frame();
    EXPECT_EQ(OnModalLayer("Test Ad"), nullptr);
    EXPECT_TRUE(Toasting("完整观看才能领取奖励"));
    EXPECT_EQ(Top(), "adreward");
    EXPECT_TRUE(WatchEnabled());
    EXPECT_EQ(WatchLabel(), "看广告领取");
    // Longer than the 3.2 seconds after loading in which a fully watched ad pays in the other
    // tests, so a late reward from the closed ad would show in grants.
    Seconds(4);
    EXPECT_EQ(grants, 0);
    EXPECT_EQ(dones, 0);
    EXPECT_EQ(Game::Ads::Left(AdSlot::Stamina), Game::Ads::Limit(AdSlot::Stamina))
        << "an unwatched ad is not counted";
}

TEST_F(AppAdOfferTest, AWatchedAdPaysOnceAndEndsAfterTheCelebration) {
    app->ShowAdOffer(Offer());
    ASSERT_TRUE(Tap(Watch()));
    // Covers loading and the whole ad. The reward is paid at this point, while Done is only
    // expected after the celebration, within the 2 seconds that follow.
    Seconds(Game::TestAdProvider::LoadSeconds + 3.2f);
    EXPECT_EQ(grants, 1);
    EXPECT_FALSE(app->HasModal()) << "the celebration is no dialog";
    EXPECT_NE(OnModalLayer("Root · 领取成功"), nullptr);
    Seconds(2);
    EXPECT_EQ(dones, 1);
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(Game::Ads::Left(AdSlot::Stamina), Game::Ads::Limit(AdSlot::Stamina) - 1);
}

// The back key reaches the offer while its ad loads or plays; it must neither end the offer
// nor let the ad's reward end it a second time.
TEST_F(AppAdOfferTest, TheBackKeyWhileTheAdRunsChangesNothing) {
    struct Case {
        const char* Name;
        float At;      // seconds after the tap on the watch button
        bool Decline;  // a tap on "算了" instead of the back key
    };
    for (const Case& c : {Case{"back while loading", 0.3f, false}, Case{"back during the ad", 1.5f, false},
                          Case{"decline while loading", 0.3f, true}}) {
        SCOPED_TRACE(c.Name);
        grants = dones = 0;
        app->ShowAdOffer(Offer());
        Seconds(0.4f);
        ASSERT_TRUE(Tap(Watch()));
        Seconds(c.At);
        // The decline button has to be ignored during loading just like the back key: the offer
        // stays on top and the ad still pays.
        if (c.Decline)
            Tap(OnTop("Btn · 算了"));
        else
            Back();
        EXPECT_EQ(Top(), "adreward");
        EXPECT_EQ(dones, 0);
        // Brings the time since the tap to LoadSeconds + 3.5 in each case: after 0.3 seconds there
        // remain LoadSeconds + 3.2, after 1.5 there remain LoadSeconds + 2.
        Seconds(Game::TestAdProvider::LoadSeconds + 3.5f - c.At);
        EXPECT_EQ(grants, 1) << "the ad was watched to the end";
        Seconds(2);
        EXPECT_EQ(dones, 1);
        EXPECT_FALSE(app->HasModal()) << Top();
    }
}

TEST_F(AppAdOfferTest, AWatchRequestWhileAnotherAdLoadsLeavesTheButtonUsable) {
    app->ShowAdOffer(Offer());
    Seconds(0.4f);
    int other = 0;
    // Starts an ad for another slot behind the offer's back, so the tap on the watch button meets
    // a busy ad system and its request is dropped.
    Game::Ads::Show(AdSlot::Aid, [&](Game::AdResult) { ++other; });
    ASSERT_TRUE(Game::Ads::Busy());
    ASSERT_TRUE(Tap(Watch()));
    EXPECT_TRUE(WatchEnabled()) << "the dropped request would never have answered";
    EXPECT_EQ(WatchLabel(), "看广告领取");
    EXPECT_TRUE(Toasting("暂时没有可播放的广告，稍后再试"));
    // Lets the other ad finish and answer once. The same button must then be able to start an ad
    // of its own.
    Seconds(Game::TestAdProvider::LoadSeconds + 3.2f);
    EXPECT_EQ(other, 1);
    ASSERT_FALSE(Game::Ads::Busy());
    ASSERT_TRUE(Tap(Watch()));
    EXPECT_EQ(WatchLabel(), "加载中…");
    Seconds(Game::TestAdProvider::LoadSeconds + 3.2f);
    EXPECT_EQ(grants, 1);
}

// Each way out of the failure dialog pays the compensation, even closing it or going back. Each is
// used twice to show that it pays once.
TEST_F(AppAdOfferTest, TheDayFirstLoadFailureOffersTheCompensationOnEveryButton) {
    struct Case {
        const char* Button;  // nullptr: the back key
    };
    for (const Case& c :
         {Case{"Btn · 领取补偿"}, Case{"Btn · 稍后再试"}, Case{"Btn · 关闭"}, Case{nullptr}}) {
        SCOPED_TRACE(c.Button ? c.Button : "back");
        Game::Ads::Reset();
        Game::Ads::Provider = std::make_shared<NoFillProvider>();
        // Each case meets the day's first failure.
        Game::Save::Data().daily.clear();
        grants = dones = 0;
        app->ShowAdOffer(Offer());
        ASSERT_TRUE(Tap(Watch()));
        Seconds(0.5f);
        ASSERT_EQ(Top(), "adstates");
        EXPECT_TRUE(OnTop("State · 加载失败")->ActiveSelf());
        EXPECT_FALSE(OnTop("State · 今日次数用完")->ActiveSelf());
        Node* panel = OnTop("Game Panel · 加载失败");
        EXPECT_EQ(DesignUI::Screen::TextOf(DesignUI::Screen::FindIn(panel, "Compensation"))->Text(),
                  "+2 培养液");
        // Showing the dialog pays nothing yet; the compensation comes with leaving it.
        EXPECT_EQ(grants, 0);
        if (c.Button) {
            ASSERT_TRUE(Tap(DesignUI::Screen::FindIn(panel, c.Button)));
            Tap(DesignUI::Screen::FindIn(panel, c.Button));
        } else {
            Back();
            Back();
        }
        Seconds(0.3f);
        EXPECT_EQ(grants, 1);
        Seconds(2);
        // Checked again 2 seconds later, to catch a delayed second payment from the repeated tap
        // or back key.
        EXPECT_EQ(grants, 1);
        EXPECT_EQ(dones, 1);
    }
    // The second failure of the day pays nothing and leaves the offer open.
    grants = dones = 0;
    // The provider without ads is still in place and the daily record has not been cleared since
    // the last case, which makes this the day's second failure.
    app->ShowAdOffer(Offer());
    ASSERT_TRUE(Tap(Watch()));
    Seconds(0.5f);
    EXPECT_EQ(Top(), "adreward");
    EXPECT_TRUE(Toasting("暂时没有可播放的广告，稍后再试"));
    EXPECT_TRUE(WatchEnabled());
    EXPECT_EQ(grants, 0);
}

TEST_F(AppAdOfferTest, AClaimWithoutATargetEndsAfterAboutOnePointSixSecondsAndLetsTouchesThrough) {
    int screenTaps = 0;
    // A button on the screen below counts the taps that get through the celebration.
    DesignButton::Make(app->CurrentScreen().Find("Panel"), [&] { ++screenTaps; });
    App::AdOffer o = Offer();
    o.After = [] { return std::string("已到账 · 当前 7 / 5"); };
    app->Claim(o);
    // No time has passed since Claim, so the grant has to happen inside that call and not at the
    // end of the animation.
    EXPECT_EQ(grants, 1);
    Node* claim = OnModalLayer("Root · 领取成功");
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(app->ModalLayer()->Child(app->ModalLayer()->ChildCount() - 1), claim) << "above everything";
    EXPECT_EQ(TextIn(claim, "Value · 到账数量"), "+2 培养液");
    EXPECT_EQ(TextIn(claim, "Desc"), "已到账 · 当前 7 / 5");
    Seconds(0.3f);
    ASSERT_TRUE(Tap(app->CurrentScreen().Find("Panel")));
    EXPECT_EQ(screenTaps, 1) << "the celebration lets touches through";
    Back();
    EXPECT_EQ(dones, 0) << "the back key is not the celebration's";
    // Counting the explicit waits, this is 1.45 seconds after the claim and Done must not have
    // run. The next wait reaches 1.65, so the end has to fall in between.
    Seconds(1.15f);
    EXPECT_EQ(dones, 0);
    EXPECT_EQ(OnModalLayer("Fly"), nullptr) << "no target, no particles";
    Seconds(0.2f);
    EXPECT_EQ(dones, 1);
    // The node is looked for one frame after Done and not in the same step.
    Frame();
    EXPECT_EQ(OnModalLayer("Root · 领取成功"), nullptr);
    EXPECT_EQ(grants, 1);
}

TEST_F(AppAdOfferTest, AClaimFliesTheIconToItsChipAndThenEnds) {
    Game::Save::Data().itemGiftShown = true;
    app->ShowPrep(5);
    App::AdOffer o = Offer();
    // Names the chip the particles fly to. The preparation screen is opened first so that the
    // target exists.
    o.FlyTo = "Stamina";
    app->Claim(o);
    Seconds(0.8f);
    EXPECT_NE(OnModalLayer("Fly"), nullptr);
    // At 1.8 seconds a claim without a target would already have ended; the flight makes this one
    // last longer, but no more than 2.8 seconds.
    Seconds(1);
    EXPECT_EQ(dones, 0) << "the particles are still on their way or the celebration holds";
    Seconds(1);
    EXPECT_EQ(dones, 1);
}

// Follows one item ad all the way: from the card's button through the offer to the owned count,
// the loadout, the remaining ads and the save data.
TEST_F(AppAdOfferTest, ThePreparationItemAdPaysTheItemAndRefreshesItsCard) {
    Game::Save::Data().itemGiftShown = true;
    app->ShowPrep(5);
    Seconds(0.5f);
    Node* card = app->CurrentScreen().Root->Find("Card 荧光显影");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(TextIn(card, "Value · 拥有数量"), "未拥有");
    ASSERT_TRUE(Tap(App::FindStartIn(card, "Btn · 看广告")));
    ASSERT_EQ(Top(), "adreward");
    EXPECT_EQ(app->Modals().back().S.Text("Title")->Text(), "领取道具");
    EXPECT_EQ(app->Modals().back().S.Text("Value · 剩余次数")->Text(), "3 / 3");
    ASSERT_TRUE(Tap(Watch()));
    Seconds(Game::TestAdProvider::LoadSeconds + 3.2f);
    EXPECT_EQ(Game::Items::Have(Game::Items::Scout), 1);
    Seconds(2);
    // Looked up again, because the refresh may have replaced the card and the earlier pointer
    // would then be stale.
    card = app->CurrentScreen().Root->Find("Card 荧光显影");
    EXPECT_EQ(TextIn(card, "Value · 拥有数量"), "拥有 ×1");
    EXPECT_EQ(TextIn(card, "Label · 状态"), "已装备") << "a granted item joins a loadout with room";
    EXPECT_EQ(app->CurrentScreen().Text("Value · 已选数量")->Text(), "已选 1 / 2");
    EXPECT_EQ(Game::Items::AdLeft(Game::Items::Scout), 2);
    EXPECT_EQ(Game::Save::Data().items[Game::Items::Scout], 1);

    // Once the day's item ads are gone, no card offers one, whatever the item's own count says.
    Game::Ads::Count(AdSlot::ItemGet);
    // Together with the ad watched above, these two use up the three shown as \"3 / 3\".
    Game::Ads::Count(AdSlot::ItemGet);
    app->ShowPrep(5);
    // Another item's card, for which no ad was watched here, so only the shared daily limit can
    // close its button.
    Node* other = App::FindStartIn(app->CurrentScreen().Root->Find("Card 冰封抑菌"), "Btn · 看广告");
    EXPECT_EQ(TextIn(other, "T"), "今日已领完");
    EXPECT_FALSE(other->GetComponent<DesignButton>()->Interactable());
    EXPECT_FLOAT_EQ(other->GetComponent<Platform::UICanvasGroup>()->Alpha, 0.45f);
}

}  // namespace
}  // namespace Ovalisk::UI::Testing
