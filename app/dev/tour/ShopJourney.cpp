/*
 * Buys something of each kind in the shop and checks what every purchase grants and costs. A skin
 * and an item are paid with coins, then the ad removal, month card, starter pack and stamina pack
 * go through the simulated payment. The order matters: the blue skin is bought first, so later
 * grants that include an owned skin are expected to pay coins in its place. The expected balance
 * is carried from one purchase to the next in a local sum.
 */
#include <algorithm>
#include <string>

#include "app/dev/tour/Journey.h"
#include "app/dev/tour/TourState.h"
#include "core/Fac.h"
#include "game/draw/Theme.h"
#include "game/progress/Iap.h"
#include "game/progress/Items.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "game/progress/Stamina.h"
#include "ui/DesignUI.h"

namespace Ovalisk::Game::Tour {

namespace {

using Platform::Node;
using UI::DesignUI;

// An upper limit on the wait; it ends as soon as the celebration shows.
constexpr int PurchaseFrames = 180;
constexpr int FreezeItem = 1;

bool Owns(const std::string& skin) {
    const auto& skins = Save::Data().skins;
    return std::find(skins.begin(), skins.end(), skin) != skins.end();
}

// Waits out the simulated payment and the celebration's entrance, then takes the reward.
bool Celebrated(ShellHarness& h, Journey& j) {
    // The last wait takes whatever design shows once the celebration is gone, so the caller need
    // not say whether that is a dialog or the shop.
    if (!h.FramesUntil([&h] { return Showing(h.Shell()) == "bought"; }, PurchaseFrames)) return false;
    h.Frames(60);
    return h.Tap(OnTop(h, "Btn · 收下")) && h.FramesUntil([&h] { return Showing(h.Shell()) != "bought"; }, 60) &&
           j.Await(h, Showing(h.Shell()));
}

// Opens an offer of the coin tab by its card and buys it with the dialog's button.
bool BuyOffer(ShellHarness& h, Journey& j, const std::string& card, const char* dialog, const char* button) {
    // The shop is opened afresh for each offer, so a purchase does not depend on where the
    // previous one ended.
    h.Shell().ShowShop(2);
    if (!j.Await(h, "shopitems") || !h.Tap(OnScreen(h, "Card " + card)) || !j.Await(h, dialog)) return false;
    return h.Tap(OnTop(h, button)) && Celebrated(h, j);
}

}  // namespace

void ShopAndPurchases(ShellHarness& h, Journey& j) {
    MidGameSave();
    SaveData& d = Save::Data();
    d.itemGiftShown = true;
    d.stamina = 5;
    Save::Write();
    const Theme::Skin& cyan = Theme::Skins[1];
    h.Shell().ShowMenu();
    j.Check("the menu opens", j.Await(h, "menu"));
    j.Check("the menu's shop pill taps through", h.Tap(OnScreen(h, "Pill · 商城")));
    j.Check("the shop opens on its skins", j.Await(h, "shop"));

    // Taken before the tap, as `d` is the live save and its coins drop with the purchase.
    const int coins = d.coins;
    Node* card = OnScreen(h, UI::App::SkinCards[1]);
    j.Check("the blue skin's buy button taps through", h.Tap(DesignUI::Screen::FindIn(card, "State")));
    h.Frames(40);
    j.Check("the skin is bought for its price and worn",
            Owns(cyan.Id) && d.coins == coins - cyan.Price && StoredIs("skin", cyan.Id) &&
                StoredIs("coins", coins - cyan.Price));
    h.Shell().StartLevel(1, true);
    j.Check("a match starts", Showing(h.Shell()) == "hud");
    // The mask compares only the lower three bytes, so 0xFF112233 and 0x00112233 count as the same
    // colour.
    j.Check("the player's cells take the skin's colour",
            (Theme::FactionColor(Core::Fac::Player, 0) & 0xFFFFFF) == (cyan.Color & 0xFFFFFF));
    j.Check("the match is left", LeaveByPause(h, j));

    h.Shell().ShowShop(1);
    j.Check("the items tab opens", j.Await(h, "shopitems"));
    const int had = Items::Have(FreezeItem);
    const int before = d.coins;
    Node* freeze = OnScreen(h, "Shop Card · 冰封抑菌");
    j.Check("the freeze item's coin button taps through", h.Tap(DesignUI::Screen::FindIn(freeze, "Btn · 金币购买")));
    j.Check("the item is bought with coins",
            Items::Have(FreezeItem) == had + 1 && d.coins == before - Items::All[FreezeItem].Price);

    // The first purchase of all also pays the first top-up: its coins, and its blue skin, which is
    // owned already and so turns into coins.
    int wallet = d.coins;
    // `wallet` is raised only by the grants expected here and never read back from the save, so a
    // wrong payout also fails the balance checks that follow.
    j.Check("the ad removal is bought on the coin tab", BuyOffer(h, j, "去广告", "packs", "Btn · 购买"));
    wallet += Iap::FirstCharge.Coins + Iap::OwnedSkinCoins;
    j.Check("the ad removal grants itself and the first top-up",
            StoredIs("noAds", true) && StoredIs("firstChargeBought", true) && StoredIs("coins", wallet));

    // This dialog is bought with its button for today's claim. The full number of claims must
    // still be left afterwards, so buying does not use one up.
    j.Check("the month card is bought on the coin tab", BuyOffer(h, j, "月卡 · 30 天", "packs", "Btn · 今日领取"));
    j.Check("the month card grants its 30 days and nothing else",
            StoredIs("monthCardDays", Iap::MonthCardClaims) && StoredIs("coins", wallet));

    // Read just before the purchase. The grant is capped: if the sum exceeds Stamina::Cap, exactly
    // Cap is expected.
    const int stamina = d.stamina;
    j.Check("the starter pack is bought on the coin tab", BuyOffer(h, j, "新手礼包", "pack", "Btn · 购买"));
    wallet += Iap::Starter.Coins + Iap::OwnedSkinCoins;
    j.Check("the starter pack grants its coins, stamina and unlimited time",
            StoredIs("starterBought", true) && StoredIs("coins", wallet) &&
                d.stamina == std::min(Stamina::Cap, stamina + Iap::Starter.Stamina) && d.unlimitedUntil > 0);

    // The starter pack has already set an end time, and the new time must be added to that end
    // rather than counted from now. The pack's minutes become seconds, so 30 minutes would move
    // the end by 1800.
    const int64_t unlimited = d.unlimitedUntil;
    h.Shell().ShowPack(Iap::StaminaPack);
    j.Check("the stamina pack's dialog opens", j.Await(h, "pack"));
    j.Check("the stamina pack is bought", h.Tap(OnTop(h, "Btn · 购买")) && Celebrated(h, j));
    j.Check("the stamina pack adds its unlimited time and no coins",
            d.unlimitedUntil == unlimited + Iap::StaminaPack.UnlimitedMinutes * 60 && StoredIs("coins", wallet));
    h.Shell().ShowMenu();
    h.Frames(30);
}

}  // namespace Ovalisk::Game::Tour
