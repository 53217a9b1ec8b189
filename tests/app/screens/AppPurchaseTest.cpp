/*
 * Tests the shop dialogs from opening to payout: a dialog is shown, its button tapped, the
 * purchase given time to finish, and then the save and the dialog on top are checked.
 * Iap::TestMode lets purchases succeed without a payment, and one test turns it off to see a
 * failure. A successful purchase replaces the product's dialog with the "bought" celebration,
 * whose reward slots are read back as text. The save and the product definitions are global, so
 * tests read balances first and compare differences.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/App.h"
#include "core/Levels.h"
#include "game/progress/Iap.h"
#include "game/progress/Meta.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "game/progress/Stamina.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "tests/app/screens/TapFixture.h"
#include "ui/DesignBox.h"
#include "ui/DesignButton.h"

namespace Ovalisk::UI::Testing {
namespace {

using Game::Iap;
using Game::Product;
using Platform::Node;

class AppPurchaseTest : public TapTest {
protected:
    void SetUp() override {
        // The base runs first, so the values written below are the ones the tests see.
        TapTest::SetUp();
        Iap::TestMode = true;
        Game::SaveData& d = Game::Save::Data();
        d.consent = true;
        // Levels from the sixth on would otherwise open the preparation screen, and the test that
        // goes to earn coins would find no match.
        d.skipPrep = true;
        // The first-purchase bonus would come on top of what a product holds.
        d.firstChargeBought = true;
    }

    void TearDown() override {
        // TestMode is static and outlives the fixture. Restoring it here also covers a test that
        // turned it off and then stopped at a failed assertion.
        Iap::TestMode = true;
        TapTest::TearDown();
    }

    // Needs an open dialog. The reference points into the modal stack, so use it before a dialog
    // opens or closes.
    const App::Screen& TopScreen() const { return app->Modals().back().S; }
    std::string TopText(const std::string& name) const {
        Platform::UIText* t = TopScreen().Text(name);
        // A missing text reads as an empty string, so a comparison fails with a message where a
        // null pointer would crash.
        return t ? t->Text() : std::string();
    }

    // The celebration's shown reward slots, left to right: name and amount of each.
    std::vector<std::pair<std::string, std::string>> ShownRewards() const {
        std::vector<Node*> slots;
        for (const auto& [name, nodes] : TopScreen().ByName) {
            if (!name.starts_with("Reward ·")) continue;
            for (Node* n : nodes) {
                // Unused slots stay in the tree and are only switched off, so they have to be
                // filtered out.
                if (n->ActiveSelf()) slots.push_back(n);
            }
        }
        // ByName is keyed by name and says nothing about the layout; the X position gives the
        // order a player sees.
        std::sort(slots.begin(), slots.end(), [](Node* a, Node* b) {
            return Platform::UIRect::Of(a)->AnchoredPosition.X < Platform::UIRect::Of(b)->AnchoredPosition.X;
        });
        std::vector<std::pair<std::string, std::string>> out;
        for (Node* s : slots) out.emplace_back(TextIn(s, "Label"), TextIn(s, "Value · 数量"));
        return out;
    }
};

Product PricedAt(int price, int original) {
    // Works on a copy, so the shared product keeps its own prices.
    Product p = Iap::StaminaPack;
    p.Price = price;
    p.Original = original;
    return p;
}

TEST_F(AppPurchaseTest, ThePackWritesItsPricesAndDiscountAsTenthsOfTheFullPrice) {
    struct Case {
        int Price, Original;
        const char* Tag;  // nullptr: no discount tag
        const char* Was;
    };
    // The tag is ten times price over original, rounded to a whole number, with halves going to
    // the even one: 5 of 20 is 2.5 and shows 2, while 7 of 20 is 3.5 and shows 4. 29 of 30 is 9.67
    // and shows 10. An original of 0 means there is no full price, so the tag is hidden and the
    // old price stays blank.
    const Case cases[] = {
        {6, 30, "2 折", "原价 ¥30"}, {6, 12, "5 折", "原价 ¥12"},   {5, 20, "2 折", "原价 ¥20"},
        {7, 20, "4 折", "原价 ¥20"}, {29, 30, "10 折", "原价 ¥30"}, {6, 0, nullptr, ""},
    };
    for (const Case& c : cases) {
        app->ShowPack(PricedAt(c.Price, c.Original));
        ASSERT_EQ(Top(), "pack");
        Node* tag = OnTop("Tag · 折扣");
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->ActiveSelf(), c.Tag != nullptr) << c.Price << "/" << c.Original;
        if (c.Tag) {
            EXPECT_EQ(TextIn(tag, "T"), c.Tag) << c.Price << "/" << c.Original;
        }
        EXPECT_EQ(TopText("Value · 原价"), c.Was);
        EXPECT_EQ(TopText("Value · 现价"), "¥" + std::to_string(c.Price));
        EXPECT_EQ(TextIn(OnTop("Btn · 购买"), "Label"), "立即购买 ¥" + std::to_string(c.Price));
        app->CloseAllModals();
    }
}

TEST_F(AppPurchaseTest, OnlyTheStarterPackCountsDownItsOffer) {
    app->ShowPack(Iap::Starter);
    Seconds(0.5f);
    EXPECT_TRUE(OnTop("Countdown")->ActiveSelf());
    EXPECT_EQ(TopText("Value · 倒计时"), Game::Meta::Hms(Iap::StarterSecondsLeft(), true));
    EXPECT_EQ(TextIn(OnTop("Tag · 限时"), "T"), "限时 · 仅可购买 1 次");
    app->CloseAllModals();

    app->ShowPack(Iap::StaminaPack);
    EXPECT_FALSE(OnTop("Countdown")->ActiveSelf());
    int shown = 0;
    for (const char* slot : {"Item · 1", "Item · 2", "Item · 3", "Item · 4"}) {
        shown += OnTop(slot)->ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 2) << "stamina and unlimited minutes, nothing else";
    const float left = Platform::UIRect::Of(OnTop("Item · 1"))->AnchoredPosition.X;
    const float right = Platform::UIRect::Of(OnTop("Item · 2"))->AnchoredPosition.X;
    // Positions are measured from the centre, so a centred pair adds up to zero, such as -110 and
    // 110.
    EXPECT_NEAR(left + right, 0, 0.5f) << "the two slots stand centred on the panel";
    EXPECT_LT(left, right);
    EXPECT_EQ(TextIn(OnTop("Item · 2"), "Label · 名称"), "无限培养液") << "contents fill the slots in order";
}

// Slots are filled in reading order, whatever order the design lists them in: rows from the top
// (a few units of misalignment still make one row), left to right.
TEST_F(AppPurchaseTest, PackContentsFillTheSlotsInReadingOrder) {
    struct Slot {
        const char* Name;
        float X, Y;
    };
    // Listed out of order on purpose. The slots a, c and b lie at Y 305, 302 and 300 and form one
    // row, read by X as 900, 1200, 1500. Sorting by Y alone would put b first. The slot d shares
    // its X with a but lies at 800, in a second row, so it comes last.
    const Slot listed[] = {
        {"Item · d", 900, 800}, {"Item · b", 1500, 300}, {"Item · a", 900, 305}, {"Item · c", 1200, 302}};
    std::vector<Json> nodes = {RootNode(), DocNode("Modal Layer", 0, 1200, 540, 2400, 1080)};
    for (const Slot& slot : listed) {
        // The index the slot is about to get, so it must be taken before the push. With two nodes
        // already listed, the first slot is number 2 and its label refers to it.
        const int parent = static_cast<int>(nodes.size());
        nodes.push_back(DocNode(slot.Name, 1, slot.X, slot.Y, 200, 200, {{"bg", {0.1, 0.1, 0.2, 1}}}));
        nodes.push_back(DocNode("Label · 名称", parent, slot.X, slot.Y, 200, 60,
                                {{"k", "text"}, {"text", {{"s", "-"}, {"size", 30}}}}));
    }
    // Has to be stored before ShowPack, which builds the dialog from the design of this name.
    Store("pack", nodes);
    app->ShowPack(Iap::Starter);
    ASSERT_EQ(Top(), "pack");
    const std::pair<const char*, const char*> expected[] = {
        {"Item · a", "金币"}, {"Item · c", "培养液"}, {"Item · b", "外观"}, {"Item · d", "无限培养液"}};
    for (const auto& [slot, content] : expected)
        EXPECT_EQ(TextIn(OnTop(slot), "Label · 名称"), content) << slot;
}

TEST_F(AppPurchaseTest, AFailedPurchaseLeavesTheDialogOpenAndTheButtonUsable) {
    // With test mode off the purchase is refused, which is the failure this test needs.
    Iap::TestMode = false;
    const int coins = Game::Save::Data().coins;
    app->ShowPack(Iap::Starter);
    Seconds(0.5f);
    // The second round shows that the button really works again after a failure, not just that it
    // looks enabled.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_TRUE(Tap(OnTop("Btn · 购买")));
        Seconds(1);
        ASSERT_EQ(Top(), "pack") << "attempt " << attempt;
        EXPECT_TRUE(Toasting("支付暂未开放"));
        EXPECT_TRUE(OnTop("Btn · 购买")->GetComponent<DesignButton>()->Interactable());
        // Gives the first message time to go, so that the next round checks for its own.
        Seconds(3);
    }
    EXPECT_EQ(Game::Save::Data().coins, coins);
    EXPECT_FALSE(Game::Save::Data().starterBought);
}

TEST_F(AppPurchaseTest, ABoughtPackGrantsItsContentsOnceAndCelebratesEachOfThem) {
    Game::SaveData& d = Game::Save::Data();
    const int coins = d.coins;
    const int stamina = Game::Stamina::Value();
    int closed = 0;
    app->ShowPack(Iap::Starter, [&closed] { ++closed; });
    Seconds(0.5f);
    ASSERT_TRUE(Tap(OnTop("Btn · 购买")));
    // This second tap arrives before the purchase has finished. The exact coin and stamina sums
    // and the single "cyan" entry below show that it buys nothing more.
    ASSERT_TRUE(Tap(OnTop("Btn · 购买"))) << "still drawn while the purchase runs";
    Seconds(2);

    ASSERT_EQ(Top(), "bought");
    EXPECT_EQ(app->Modals().size(), 1u) << "the pack dialog closed";
    EXPECT_EQ(d.coins, coins + 3000);
    EXPECT_EQ(Game::Stamina::Value(), stamina + 10);
    EXPECT_EQ(std::count(d.skins.begin(), d.skins.end(), "cyan"), 1);
    EXPECT_TRUE(d.starterBought);
    EXPECT_EQ(TopText("Sub"), "新手礼包已到账，奖励已放进背包");
    using R = std::pair<std::string, std::string>;
    EXPECT_EQ(ShownRewards(),
              (std::vector<R>{
                  {"金币", "×3000"}, {"培养液", "×10"}, {"外观", "荧光蓝"}, {"无限培养液", "60 分钟"}}));
    EXPECT_NE(TopScreen().Root->Find("Live Orb"), nullptr) << "the skin shows as a live cell";
    // One row centred on the screen, a slot's width and a gap apart.
    const float w = Platform::UIRect::Of(OnTop("Reward · 1"))->Size().X;
    for (int k = 0; k < 4; ++k) {
        const float x = Platform::UIRect::Of(OnTop("Reward · " + std::to_string(k + 1)))->AnchoredPosition.X;
        // The factors for k from 0 to 3 are -1.5, -0.5, 0.5 and 1.5. With a slot 200 wide the
        // centres stand at -330, -110, 110 and 330.
        EXPECT_NEAR(x, (w + 20) * (k - 1.5f), 0.5f) << k;
    }

    Seconds(1);
    ASSERT_TRUE(Tap(OnTop("Btn · 收下")));
    Seconds(0.5f);
    EXPECT_FALSE(app->HasModal());
    // Checked after both dialogs are gone, so a second call from the celebration would show up
    // here.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(d.coins, coins + 3000) << "granted once";
}

// Closed while the payment runs: the purchase still arrives and is celebrated, and what was to
// happen after the dialog happens once.
TEST_F(AppPurchaseTest, ClosingThePackWhilePayingCelebratesWithoutRunningItsAfterTwice) {
    int closed = 0;
    app->ShowPack(Iap::StaminaPack, [&closed] { ++closed; });
    Seconds(0.5f);
    ASSERT_TRUE(Tap(OnTop("Btn · 购买")));
    Back();
    Seconds(2);
    ASSERT_EQ(Top(), "bought");
    // Closing the pack has already run the callback by now. The same check after collecting shows
    // that the celebration does not run it again.
    EXPECT_EQ(closed, 1);
    ASSERT_TRUE(Tap(OnTop("Btn · 收下")));
    Seconds(0.5f);
    EXPECT_FALSE(app->HasModal());
    EXPECT_EQ(closed, 1);
}

TEST_F(AppPurchaseTest, TheCelebrationAddsWhatAProductSwitchesOn) {
    struct Case {
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*Show)(App&);
        const char* Button;
        const Product* P;
        std::pair<std::string, std::string> Reward;
    };
    const Case cases[] = {
        {[](App& a) { a.ShowNoAds(); }, "Btn · 购买", &Iap::NoAds, {"去广告", "永久"}},
        {[](App& a) { a.ShowMonthCard(); }, "Btn · 今日领取", &Iap::MonthCard, {"月卡", "30 天"}},
    };
    for (const Case& c : cases) {
        c.Show(*app);
        Seconds(0.5f);
        ASSERT_TRUE(Tap(OnTop(c.Button))) << c.P->Id;
        Seconds(2);
        ASSERT_EQ(Top(), "bought") << c.P->Id;
        // Compares the whole list, so any additional reward slot would fail as well.
        EXPECT_EQ(ShownRewards(), (std::vector<std::pair<std::string, std::string>>{c.Reward}));
        app->CloseAllModals();
    }
    EXPECT_TRUE(Game::Save::Data().noAds);
    EXPECT_EQ(Game::Save::Data().monthCardDays, Iap::MonthCardClaims);
}

TEST_F(AppPurchaseTest, TheMonthCardClaimsOncePerDayThenItsButtonIsDimmedAndInert) {
    Game::SaveData& d = Game::Save::Data();
    app->ShowMonthCard();
    EXPECT_EQ(TextIn(OnTop("Btn · 今日领取"), "Label"), "购买 ¥18") << "without a card";
    app->CloseAllModals();
    // Sets up a card with all its claims left without buying one. The dialog is opened again
    // afterwards, so its button is labelled for a card owner.
    d.monthCardDays = Iap::MonthCardClaims;
    const int coins = d.coins;
    app->ShowMonthCard();
    Seconds(0.5f);
    Node* button = OnTop("Btn · 今日领取");
    EXPECT_EQ(TextIn(button, "Label"), "今日领取（第 1 天）");
    ASSERT_TRUE(Tap(button));
    Seconds(0.5f);
    EXPECT_NE(Top(), "packs");
    EXPECT_EQ(d.coins, coins + Iap::MonthClaimCoins);
    // A claim uses up one of the card's days and pays the daily coins; the next visit on the same
    // day must find both unchanged.
    EXPECT_EQ(d.monthCardDays, Iap::MonthCardClaims - 1);
    Seconds(3);
    app->CloseAllModals();

    app->ShowMonthCard();
    Seconds(0.5f);
    button = OnTop("Btn · 今日领取");
    EXPECT_EQ(TextIn(button, "Label"), "今天已领取 · 明天再来");
    EXPECT_FLOAT_EQ(Anim::Group(button)->Alpha, 0.5f);
    Node* calendar = OnTop("Calendar · 30 天");
    EXPECT_NE(calendar->Find("Day 1 *"), nullptr);
    EXPECT_NE(calendar->Find("Day 30 *"), nullptr);
    // The tap still lands on the dimmed button, so the unchanged coins and days show that the
    // claim itself is refused.
    ASSERT_TRUE(Tap(button));
    Seconds(1);
    EXPECT_EQ(Top(), "packs") << "nothing happens";
    EXPECT_EQ(d.coins, coins + Iap::MonthClaimCoins);
    EXPECT_EQ(d.monthCardDays, Iap::MonthCardClaims - 1);
}

TEST_F(AppPurchaseTest, TheCoinDialogShowsTheShortfallForASkin) {
    struct Case {
        int Coins;
        const char* Need;
        const char* Val;
        float Share;
    };
    // The rainbow skin costs 800.
    const Case cases[] = {
        {240, "560", "240 / 800", 0.3f}, {0, "800", "0 / 800", 0}, {1200, "0", "1,200 / 800", 1}};
    for (const Case& c : cases) {
        Game::Save::Data().coins = c.Coins;
        app->ShowCoins(3);
        Seconds(1);
        EXPECT_EQ(TopText("Sub"), "购买「星空流光」需要 800 金币");
        EXPECT_TRUE(OnTop("Shortfall")->ActiveSelf());
        EXPECT_EQ(TopText("Need"), c.Need) << c.Coins;
        EXPECT_EQ(TopText("Val"), c.Val) << c.Coins;
        const float track = Platform::UIRect::Of(OnTop("Track"))->Size().X;
        Platform::UIRect* fill = Platform::UIRect::Of(OnTop("Fill 40%"));
        EXPECT_NEAR(fill->Size().X, c.Share * track, 0.5f) << c.Coins;
        // The anchored position is the middle of the fill, so half its width is taken off to get
        // the left edge. On a track of 400 with a share of 0.3 the fill is 120 wide, its middle
        // lies at -140 and its edge at -200, where the track begins.
        EXPECT_NEAR(fill->AnchoredPosition.X - fill->Size().X / 2, -track / 2, 0.5f) << "left-aligned";
        app->CloseAllModals();
    }
}

TEST_F(AppPurchaseTest, TheGeneralCoinDialogShowsTheBalanceAndClosesByEitherButton) {
    Game::Save::Data().coins = 12345;
    for (const char* close : {"关闭", "Btn · 关闭"}) {
        // -1 names no skin, so the dialog shows the balance and hides the shortfall part.
        app->ShowCoins(-1);
        Seconds(0.5f);
        EXPECT_EQ(TopText("Title"), "获取金币");
        EXPECT_EQ(TopText("Sub"), "当前拥有 12,345 金币");
        EXPECT_FALSE(OnTop("Shortfall")->ActiveSelf());
        ASSERT_TRUE(Tap(OnTop(close)));
        Seconds(0.5f);
        EXPECT_FALSE(app->HasModal()) << close;
    }
}

TEST_F(AppPurchaseTest, GoingToEarnCoinsStartsTheFirstLevelShortOfThreeStars) {
    struct Case {
        int Unlocked;
        int Weak;  // a level left at 2 stars, or -1
        int Expected;
    };
    const int last = Core::Levels::Count - 1;
    const Case cases[] = {
        {12, 5, 5},
        {12, -1, 11},
        // Every level won with three stars: `unlocked` runs past the catalogue.
        {Core::Levels::Count + 1, -1, last},
    };
    for (const Case& c : cases) {
        Game::SaveData& d = Game::Save::Data();
        d.unlocked = c.Unlocked;
        // Capped at the size of the catalogue, because `unlocked` is one larger than that in the
        // last case.
        d.stars.assign(static_cast<size_t>(std::min(c.Unlocked, Core::Levels::Count)), 3);
        if (c.Weak >= 0) d.stars[static_cast<size_t>(c.Weak)] = 2;
        // The level last unlocked has not been won, so its entry is dropped: 12 unlocked levels
        // leave 11 entries. In the last case all levels are won and the list stays whole.
        if (c.Unlocked <= Core::Levels::Count) d.stars.resize(static_cast<size_t>(c.Unlocked - 1));
        // The levels expected here lie partly beyond the first ten and cost a point, so each pass
        // tops up the stamina first.
        Game::Stamina::Add(5);
        app->ShowCoins(-1);
        Seconds(0.5f);
        ASSERT_TRUE(Tap(OnTop("去闯关")));
        Seconds(0.5f);
        ASSERT_TRUE(app->CurrentMatch().has_value()) << c.Unlocked;
        EXPECT_EQ(app->CurrentMatch()->Level, c.Expected) << c.Unlocked;
        // Goes to a plain screen so that the next pass does not open its dialog over the match.
        app->OpenScreen("t_screen");
    }
}

TEST_F(AppPurchaseTest, TheFirstTopUpLeadsToTheStarterPackWhileItIsOffered) {
    app->ShowFirstCharge();
    Seconds(0.5f);
    ASSERT_TRUE(Tap(OnTop("Btn · 去充值")));
    Seconds(0.5f);
    ASSERT_EQ(Top(), "pack");
    EXPECT_EQ(TopText("Title"), Iap::Starter.Title);
    app->CloseAllModals();

    // Marks the starter pack as bought without a purchase. The same button must now lead to the
    // stamina pack.
    Game::Save::Data().starterBought = true;
    app->ShowFirstCharge();
    Seconds(0.5f);
    ASSERT_TRUE(Tap(OnTop("Btn · 去充值")));
    Seconds(0.5f);
    ASSERT_EQ(Top(), "pack");
    EXPECT_EQ(TopText("Title"), Iap::StaminaPack.Title);
}

TEST_F(AppPurchaseTest, AProductNoLongerOfferedIsNotSoldAgain) {
    Game::Save::Data().noAds = true;
    const int coins = Game::Save::Data().coins;
    app->ShowNoAds();
    Seconds(0.5f);
    // The button still takes the tap, and test mode would let a payment succeed, so the refusal
    // comes from the check on the product itself.
    ASSERT_TRUE(Tap(OnTop("Btn · 购买")));
    EXPECT_TRUE(Toasting("这件商品已不再出售"));
    Seconds(2);
    EXPECT_EQ(Top(), "packs");
    EXPECT_EQ(Game::Save::Data().coins, coins);
}

// The chip's rim turns red and comes back to exactly its own look.
TEST_F(AppPurchaseTest, TheCoinChipFlashesRedAndReturnsToItsLook) {
    // A chip with a thin, mostly transparent white rim, so a wide red one is easy to tell from it.
    Store("t_chip", {RootNode(), DocNode("Coins", 0, 1800, 80, 300, 80,
                                         {{"bg", {0.1, 0.1, 0.2, 1}},
                                          {"stroke", {{"w", 1}, {"color", {1, 1, 1, 0.2}}}}})});
    app->OpenScreen("t_chip");
    auto* box = app->CurrentScreen().Find("Coins")->GetComponent<DesignBox>();
    ASSERT_NE(box, nullptr);
    // A copy taken before the flash, since the flash changes the box's own colour.
    const Platform::Vec4 own = box->StrokeColor;
    app->FlashCoins(app->CurrentScreen());
    // Caught in the middle of the flash, when the rim has grown from 1 to more than 2.5. Half a
    // second later it is over, and the colour is compared exactly, so a rim left slightly red
    // would fail.
    Seconds(0.22f);
    EXPECT_GT(box->StrokeWidth, 2.5f);
    EXPECT_GT(box->StrokeColor.X, 0.9f);
    EXPECT_LT(box->StrokeColor.Y, 0.4f) << "towards the red of the enemy";
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(box->StrokeWidth, 1);
    EXPECT_EQ(box->StrokeColor, own);
}

}  // namespace
}  // namespace Ovalisk::UI::Testing
