#include "app/dev/tour/TourState.h"

#include <functional>

#include "game/progress/Iap.h"
#include "game/progress/Meta.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"

namespace Ovalisk::Game::Tour {

namespace {

// The purchase takes a moment, then the dialog fades and the celebration's rewards pop in while
// the confetti is still falling.
constexpr int PurchaseFrames = 100;
constexpr int StarterHoursGone = 5;
constexpr int RainbowSkin = 3;

// Mid-game on the main menu, with these coins and the first purchase already made (so that a
// celebration shows the product alone).
void OnMenu(ShellHarness& h, int coins) {
    MidGameSave();
    SaveData& d = Save::Data();
    d.coins = coins;
    d.firstChargeBought = true;
    d.starterStart = Meta::Now() - StarterHoursGone * 3600 - 17 * 60 - 42;
    Save::Write();
    h.Shell().ShowMenu();
    h.Frames(SettleFrames * 2);
}

// The month card with `days` claims left, the last claim made today or not.
bool MonthCard(ShellHarness& h, int days, bool today) {
    OnMenu(h, 1280);
    SaveData& d = Save::Data();
    d.monthCardDays = days;
    d.monthCardClaimed.clear();
    for (int q = 1; q <= Iap::MonthCardClaims - days && days > 0; ++q) d.monthCardClaimed.push_back(q);
    d.monthCardClaimDay = today ? Meta::Today() : "2026-12-23";
    Save::Write();
    h.Shell().ShowMonthCard();
    return Settle(h);
}

// A dialog opened on the menu, its buy button tapped and the purchase let through.
bool Bought(ShellHarness& h, const std::function<void(UI::App&)>& open, const char* button) {
    OnMenu(h, 1280);
    open(h.Shell());
    return Settle(h) && h.Tap(OnTop(h, button)) && Settle(h, PurchaseFrames);
}

}  // namespace

std::vector<ShotState> PurchaseStates() {
    return {
        {"purchase_coins", [](ShellHarness& h) {
             OnMenu(h, 1280);
             h.Shell().ShowCoins(-1);
             return Settle(h);
         }, "coins"},
        {"purchase_coins_skin", [](ShellHarness& h) {
             OnMenu(h, 240);
             h.Shell().ShowCoins(RainbowSkin);
             return Settle(h);
         }, "coins"},
        {"purchase_starter_pack", [](ShellHarness& h) {
             OnMenu(h, 1280);
             h.Shell().ShowPack(Iap::Starter);
             return Settle(h);
         }, "pack"},
        {"purchase_stamina_pack", [](ShellHarness& h) {
             OnMenu(h, 1280);
             h.Shell().ShowPack(Iap::StaminaPack);
             return Settle(h);
         }, "pack"},
        {"purchase_month_card_none", [](ShellHarness& h) { return MonthCard(h, 0, false); }, "packs"},
        {"purchase_month_card_claimable", [](ShellHarness& h) { return MonthCard(h, 27, false); }, "packs"},
        {"purchase_month_card_claimed", [](ShellHarness& h) { return MonthCard(h, 26, true); }, "packs"},
        {"purchase_no_ads", [](ShellHarness& h) {
             OnMenu(h, 1280);
             h.Shell().ShowNoAds();
             return Settle(h);
         }, "packs"},
        {"purchase_first_charge", [](ShellHarness& h) {
             OnMenu(h, 1280);
             Save::Data().firstChargeBought = false;
             h.Shell().ShowFirstCharge();
             return Settle(h);
         }, "packs"},
        {"purchase_bought_skin", [](ShellHarness& h) {
             return Bought(h, [](UI::App& app) { app.ShowPack(Iap::Starter); }, "Btn · 购买");
         }, "bought"},
        {"purchase_bought_no_ads", [](ShellHarness& h) {
             return Bought(h, [](UI::App& app) { app.ShowNoAds(); }, "Btn · 购买");
         }, "bought"},
    };
}

}  // namespace Ovalisk::Game::Tour
