#include "app/dev/tour/TourState.h"

#include "game/draw/Theme.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"

namespace Ovalisk::Game::Tour {

namespace {

// A player in mid-game with boosters in stock, the cyan skin in use and none of the other skins
// seen in the shop yet.
void ShopSave(int coins) {
    ItemsSave();
    SaveData& d = Save::Data();
    d.coins = coins;
    d.skins = {"green", "cyan"};
    d.skin = "cyan";
    d.skinsSeen = {"green"};
    Theme::SetSkin(d.skin);
    Save::Write();
}

// What the coin tab offers: with `fresh` everything a new buyer is offered, else a month card
// with today's reward waiting and ads already removed.
void CoinsSave(bool fresh) {
    ShopSave(1280);
    SaveData& d = Save::Data();
    d.skinsSeen = {"green", "cyan", "purple", "galaxy"};
    if (!fresh) {
        d.starterBought = true;
        d.firstChargeBought = true;
        d.noAds = true;
        d.monthCardDays = 18;
        d.monthCardClaimed = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    }
    Save::Write();
}

bool OpenShop(ShellHarness& h, int tab) {
    h.Shell().ShowShop(tab);
    return Settle(h);
}

}  // namespace

std::vector<ShotState> ShopStates() {
    return {
        {"shop_items_new_skins", [](ShellHarness& h) {
             h.Frames(150);
             ShopSave(650);
             return OpenShop(h, 1);
         }, "shopitems"},
        {"shop_skins", [](ShellHarness& h) {
             return h.Tap(OnScreen(h, "Tab · 皮肤")) && Settle(h);
         }, "shop"},
        {"shop_skin_bought", [](ShellHarness& h) {
             Platform::Node* card = OnScreen(h, "Skin Card / 暗黑紫");
             const bool ok = card && h.Tap(card->FindChild("State"));
             return ok && Settle(h, SettleFrames) && Save::Data().skin == "purple";
         }, "shop"},
        {"shop_skin_short", [](ShellHarness& h) {
             Platform::Node* card = OnScreen(h, "Skin Card / 星空流光");
             const bool ok = card && h.Tap(card->FindChild("State"));
             return ok && Settle(h);
         }, "coins"},
        {"shop_coins_offers", [](ShellHarness& h) {
             h.Shell().CloseAllModals();
             CoinsSave(true);
             return OpenShop(h, 2);
         }, "shopitems"},
        {"shop_coins_month_card", [](ShellHarness& h) {
             CoinsSave(false);
             return OpenShop(h, 2);
         }, "shopitems"},
    };
}

}  // namespace Ovalisk::Game::Tour
