/*
 * Taps through the shop's item and coin tabs and checks purchases, ad rewards and the layout of
 * the offers. Seed writes a known save and has to run before Open builds the tab from it; tests
 * that need other flags change and write the save in between. Outcomes are read from the cards on
 * screen and from Stored, which reloads the save. Both tabs use the same grid, so the coin offers
 * are compared with the places of the item cards they stand in for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/App.h"
#include "game/progress/Ads.h"
#include "game/progress/Items.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "game/progress/TestAdProvider.h"
#include "platform/Resources.h"
#include "platform/UIRect.h"
#include "tests/app/screens/TapFixture.h"
#include "ui/Anim.h"
#include "ui/DesignBox.h"

namespace Ovalisk::UI::Testing {
namespace {

using Game::Items;
using Platform::Node;

class AppShopItemsTest : public TapTest {
protected:
    // The first item starts at two, which is why one purchase or one watched ad shows three of the
    // booster.
    static void Seed(int coins) {
        Game::SaveData& d = Game::Save::Data();
        d.consent = true;
        d.itemGiftShown = true;
        d.unlocked = 17;
        d.coins = coins;
        d.items = {2, 0, 0, 0, 0, 0};
        // Written out because Stored reloads the save; values left only in memory would be lost
        // there.
        Game::Save::Write();
    }

    // Tab 1 holds the items and tab 2 the coin offers. The wait lets the screen settle before
    // positions are read or nodes tapped.
    void Open(int tab) {
        app->ShowShop(tab);
        Seconds(0.8f);
    }

    Node* Find(const std::string& name) const { return app->CurrentScreen().Find(name); }
    Node* BoostCard() const { return Find("Shop Card · 增殖培养基"); }
    // The coin-tab card of an offer, by its title; nullptr when it is not offered.
    Node* Offer(const std::string& title) const {
        Node* grid = Find("Item Shop Grid");
        Node* card = grid ? grid->FindChild("Card " + title) : nullptr;
        // A card that exists but is hidden counts as not offered, the same as one that was never
        // made.
        return card && card->ActiveSelf() ? card : nullptr;
    }
    static Platform::Vec2 At(Node* n) { return Platform::UIRect::Of(n)->AnchoredPosition; }

    // Watches the ad the open offer dialog proposes, to the end of its celebration.
    void WatchAd() {
        // Must be called with the offer dialog already open, since it starts from that dialog's
        // button.
        ASSERT_EQ(Top(), "adreward");
        // A real tap starts the test provider, so the wait below has to cover its loading time and
        // then the ad and the reward.
        ASSERT_TRUE(Tap(OnTop("Btn · 看广告")));
        // The claim's coins fly to their chip before the offer is over.
        Seconds(Game::TestAdProvider::LoadSeconds + 8);
    }

    // Replaces the data in memory with what was written and returns a copy, so checks made after
    // it see the stored state as well.
    static Game::SaveData Stored() {
        Game::Save::Load();
        return Game::Save::Data();
    }
};

TEST_F(AppShopItemsTest, TheCoinButtonBuysOneItemOrOpensTheCoinDialogWhenShort) {
    struct Case {
        int Coins;
        int Have;
        int CoinsAfter;
        const char* Dialog;
    };
    // The booster costs 120 coins.
    const std::vector<Case> cases = {{120, 3, 0, ""}, {119, 2, 119, "coins"}};
    // The two cases sit on either side of the price: 120 coins are spent to zero for a third
    // booster, while 119 stay untouched and the coin dialog opens.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Coins);
        Seed(c.Coins);
        Open(1);
        Node* coin = DesignUI::Screen::FindIn(BoostCard(), "Btn · 金币购买");
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(TextIn(coin, "Label"), "120 金币");
        ASSERT_TRUE(Tap(coin));
        Seconds(0.4f);
        EXPECT_EQ(Stored().coins, c.CoinsAfter);
        EXPECT_EQ(Items::Have(Items::Boost), c.Have);
        EXPECT_EQ(TextIn(BoostCard(), "Value · 拥有数量"), "拥有 ×" + std::to_string(c.Have));
        // An empty name means that no dialog is open, which is the outcome of a purchase that went
        // through.
        EXPECT_EQ(Top(), c.Dialog);
        // Clears the coin dialog, so that the next case starts without one.
        app->CloseAllModals();
    }
}

TEST_F(AppShopItemsTest, TheCoinButtonStandsLeftOfTheAdButtonAndItemsNotSoldForCoinsHaveNone) {
    Seed(0);
    Open(1);
    Node* ad = DesignUI::Screen::FindIn(BoostCard(), "Btn · 看广告领取");
    Node* coin = DesignUI::Screen::FindIn(BoostCard(), "Btn · 金币购买");
    ASSERT_NE(coin, nullptr);
    // The coin button lies one ad button's width plus 16 further left: with the ad button at 0 and
    // 200 wide, it stands at -216.
    EXPECT_FLOAT_EQ(At(coin).X, At(ad).X - Platform::UIRect::Of(ad)->Size().X - 16);
    // The coin button has an ad badge node of its own, which must stay hidden because coins are
    // paid here.
    EXPECT_FALSE(DesignUI::Screen::FindIn(coin, "Badge · 广告")->ActiveSelf());
    EXPECT_TRUE(coin->GetComponent<DesignBox>()->Shadows.empty());
}

// Every item ad draws on one shared daily allowance: once it is spent, no item offers one.
TEST_F(AppShopItemsTest, ItemAdCountersNeverOfferMoreThanTheSharedAllowanceLeft) {
    Seed(0);
    // Uses up the shared allowance without touching this item's own count, so the card must show 0
    // although the item itself has had no ad today.
    for (int i = 0; i < Game::Ads::Limit(Game::AdSlot::ItemGet); ++i) Game::Ads::Count(Game::AdSlot::ItemGet);
    Open(1);
    Node* card = Find("Shop Card · 冰封抑菌");
    EXPECT_EQ(TextIn(card, "Value · 剩余次数"), "今日剩余 0 / 3");
    Node* ad = DesignUI::Screen::FindIn(card, "Btn · 看广告领取");
    // The button is dimmed but still takes taps, and a tap explains with a toast why no ad comes.
    EXPECT_FLOAT_EQ(Anim::Group(ad)->Alpha, 0.45f);
    ASSERT_TRUE(Tap(ad));
    EXPECT_TRUE(Toasting("今天这个道具的广告次数用完了"));
    EXPECT_EQ(Top(), "");
}

TEST_F(AppShopItemsTest, AnItemAdGrantsOneAndCountsDown) {
    Seed(0);
    Open(1);
    ASSERT_TRUE(Tap(DesignUI::Screen::FindIn(BoostCard(), "Btn · 看广告领取")));
    WatchAd();
    EXPECT_EQ(Items::Have(Items::Boost), 3);
    EXPECT_EQ(TextIn(BoostCard(), "Value · 拥有数量"), "拥有 ×3");
    // The card follows the claim while the shop stays open; it is not reopened before this check.
    EXPECT_EQ(TextIn(BoostCard(), "Value · 剩余次数"), "今日剩余 2 / 3");
}

TEST_F(AppShopItemsTest, TheFreeCoinsAdPaysAHundredAndCountsDown) {
    Seed(40);
    Open(1);
    Node* card = Find("Shop Card · 每日免费");
    EXPECT_EQ(TextIn(card, "Value · 剩余次数"), "今日剩余 3 / 3");
    ASSERT_TRUE(Tap(DesignUI::Screen::FindIn(card, "Btn · 看广告领金币")));
    WatchAd();
    // The 40 seeded coins plus the reward of 100.
    EXPECT_EQ(Stored().coins, 140);
    // The node found before the ad is read again, so the card has to be updated in place.
    EXPECT_EQ(TextIn(card, "Value · 剩余次数"), "今日剩余 2 / 3");
}

TEST_F(AppShopItemsTest, TheCoinTabOffersOnlyWhatMayBeBoughtInReadingOrder) {
    struct Case {
        bool Bought;
        std::vector<std::string> Shown;
        std::vector<std::string> Hidden;
    };
    // Bought offers leave no gap: with three of them gone, the last offer moves from the sixth
    // place to the third.
    const std::vector<Case> cases = {
        {false, {"免费金币 +100", "新手礼包", "首充双倍", "月卡 · 30 天", "去广告", "外观合成"}, {}},
        {true, {"免费金币 +100", "月卡 · 30 天", "外观合成"}, {"新手礼包", "首充双倍", "去广告"}},
    };
    // The six places of the grid, in reading order, as the design draws them.
    const std::vector<std::string> places = {"Shop Card · 增殖培养基", "Shop Card · 冰封抑菌",
                                             "Shop Card · 疾速鞭毛",   "Shop Card · 荧光显影",
                                             "Shop Card · 壁膜加固",   "Shop Card · 每日免费"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Bought);
        Seed(0);
        Game::SaveData& d = Game::Save::Data();
        d.starterBought = c.Bought;
        d.firstChargeBought = c.Bought;
        d.noAds = c.Bought;
        // Seed has already written the save, so the changed flags need a write of their own.
        Game::Save::Write();
        Open(2);
        for (size_t k = 0; k < c.Shown.size(); ++k) {
            Node* card = Offer(c.Shown[k]);
            ASSERT_NE(card, nullptr) << c.Shown[k];
            // The item cards are hidden on this tab, but their positions can still be read and
            // serve as the expected places.
            EXPECT_EQ(At(card).X, At(Find(places[k])).X) << c.Shown[k];
            EXPECT_EQ(At(card).Y, At(Find(places[k])).Y) << c.Shown[k];
        }
        for (const std::string& title : c.Hidden) EXPECT_EQ(Offer(title), nullptr) << title;
        EXPECT_FALSE(Find(places[0])->ActiveSelf()) << "the item cards make way";
    }
}

TEST_F(AppShopItemsTest, OffersBeyondTheGridsPlacesAreLeftOut) {
    // A grid with two item places fewer: four places for six offers.
    std::string error;
    std::optional<std::string> text = Platform::Resources::ReadText("UI/shopitems", ".json", error);
    ASSERT_TRUE(text) << error;
    for (const char* name : {"Shop Card · 疾速鞭毛", "Shop Card · 荧光显影"}) {
        // The search resumes where the replacement was made. The new text does not contain the old
        // name, so the loop ends once every occurrence has been renamed.
        for (size_t at = text->find(name); at != std::string::npos; at = text->find(name, at))
            text->replace(at, std::string(name).size(), "Spare Card");
    }
    // The changed design has to be stored before Open, which builds the shop from it.
    ASSERT_TRUE(DesignUI::Store("shopitems", *text, error)) << error;
    Seed(0);
    Open(2);
    // The offers fill the places in order, so with four places the first four are shown and the
    // last two drop out.
    for (const char* title : {"免费金币 +100", "新手礼包", "首充双倍", "月卡 · 30 天"})
        EXPECT_NE(Offer(title), nullptr) << title;
    for (const char* title : {"去广告", "外观合成"}) EXPECT_EQ(Offer(title), nullptr) << title;
}

TEST_F(AppShopItemsTest, PaidOffersWearThePlayersColourAndOpenTheirDialogs) {
    Seed(0);
    Open(2);
    Node* starter = Offer("新手礼包");
    ASSERT_NE(starter, nullptr);
    Node* buy = DesignUI::Screen::FindIn(starter, "Btn · 看广告领金币");
    EXPECT_EQ(TextIn(buy, "Label"), "¥6");
    EXPECT_EQ(TextIn(starter, "Value · 剩余次数"), "3000 金币 + 荧光蓝 + 培养液");
    // A zero gradient type means a flat fill; offers that cost money lose the designed gradient,
    // and the free one further down keeps it.
    EXPECT_EQ(buy->GetComponent<DesignBox>()->GradType, 0);
    EXPECT_EQ(TextIn(Offer("外观合成"), "Label"), "前往");
    EXPECT_NE(DesignUI::Screen::FindIn(Offer("外观合成"), "Btn · 看广告领金币")->GetComponent<DesignBox>()->GradType, 0)
        << "a free way keeps the designed look";
    ASSERT_TRUE(Tap(buy));
    EXPECT_EQ(Top(), "pack");
}

TEST_F(AppShopItemsTest, TheMonthCardOfferTellsTheDaysLeftAndWhetherTodayIsClaimed) {
    Seed(0);
    Game::SaveData& d = Game::Save::Data();
    d.monthCardDays = 18;
    // Three days are already claimed and today is not among them, so the card says that today can
    // be claimed and its button offers it.
    d.monthCardClaimed = {1, 2, 3};
    Game::Save::Write();
    Open(2);
    Node* card = Offer("月卡 · 30 天");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(TextIn(card, "Value · 剩余次数"), "剩余 18 天 · 今日可领取");
    EXPECT_EQ(TextIn(DesignUI::Screen::FindIn(card, "Btn · 看广告领金币"), "Label"), "领取");
}

}  // namespace
}  // namespace Ovalisk::UI::Testing
