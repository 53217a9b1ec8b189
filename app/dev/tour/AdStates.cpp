/*
 * Lists the pictures of the ad flow: offers, a used-up and a failed ad, the claim with its flying
 * reward, and the item gift. The offers are filled in by hand and handed straight to the shell, so
 * no ad has to run. The states build on each other: the first sets up the save and the menu, later
 * dialogs open over that menu, and the flying reward continues the claim before it.
 */
#include "app/dev/tour/TourState.h"

#include <functional>
#include <string>

#include "game/progress/Ads.h"
#include "game/progress/Items.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "game/progress/Stamina.h"

namespace Ovalisk::Game::Tour {

namespace {

using UI::App;

// The stamina offer of the stamina panel, flying its reward to the menu's chip.
App::AdOffer StaminaOffer() {
    App::AdOffer o;
    o.Slot = AdSlot::Stamina;
    o.Title = "补充培养液";
    o.Icon = "培养液";
    o.Name = "培养液";
    o.Amount = "+2";
    o.Desc = "看一段约 30 秒的广告，奖励立即到账，可超出上限（最多 15）";
    o.Grant = [] { Stamina::Add(2); };
    o.FlyTo = "Stamina";
    o.Claimed = "+2 培养液";
    // A function and not a finished string, so the stamina is read when the text is asked for and
    // not when the offer is built.
    o.After = [] { return "已到账 · 当前 " + std::to_string(Stamina::Value()) + " / 5"; };
    return o;
}

// The preparation screen's offer of one item, with the day's last item ad left.
App::AdOffer LastItemOffer() {
    const ItemDef& item = Items::All[Items::Freeze];
    // Grant and After stay unset, as this offer is only shown here and never claimed.
    App::AdOffer o;
    o.Slot = AdSlot::ItemGet;
    o.Left = 1;
    o.Limit = Items::AdDaily;
    o.Title = "领取道具";
    o.Icon = item.Icon;
    o.Name = item.Name;
    o.Desc = item.Desc;
    o.Amount = "+1";
    o.Claimed = item.Name + " +1";
    return o;
}

// Opens one dialog of the offer flow over the menu, closing whatever was open.
bool Over(ShellHarness& h, const std::function<void(App&)>& open) {
    // Dialogs left by the state before are closed first, so that the one just opened is the one on
    // top.
    h.Shell().CloseAllModals();
    open(h.Shell());
    return Settle(h, SettleFrames * 2);
}

}  // namespace

std::vector<ShotState> AdStates() {
    return {
        {"ad_offer", [](ShellHarness& h) {
             ItemsSave();
             h.Shell().ShowMenu();
             h.Frames(SettleFrames * 2);
             return Over(h, [](App& app) { app.ShowAdOffer(StaminaOffer()); });
         }, "adreward"},
        {"ad_offer_last_today",
         [](ShellHarness& h) { return Over(h, [](App& app) { app.ShowAdOffer(LastItemOffer()); }); }, "adreward"},
        {"ad_exhausted", [](ShellHarness& h) {
             return Over(h, [](App& app) {
                 App::AdOffer o = StaminaOffer();
                 // With nothing left, the same call is expected to open "adstates" instead of the
                 // usual "adreward".
                 o.Left = 0;
                 app.ShowAdOffer(o);
             });
         }, "adstates"},
        {"ad_failed_compensation",
         [](ShellHarness& h) { return Over(h, [](App& app) { app.ShowAdFailed(StaminaOffer()); }); }, "adstates"},
        {"ad_claim", [](ShellHarness& h) {
             h.Shell().CloseAllModals();
             h.Shell().Claim(StaminaOffer());
             h.Frames(30);
             return true;
         }, "menu"},
        {"ad_claim_flying", [](ShellHarness& h) { h.Frames(33); return true; }, "menu"},
        {"item_gift", [](ShellHarness& h) {
             h.Frames(120);
             FreshSave();
             Save::Data().unlocked = 7;
             // The other saves set itemGiftShown to keep the gift away; it is left alone here, so
             // opening the preparation screen is expected to bring the gift up.
             h.Shell().ShowLevels(-1);
             h.Frames(SettleFrames);
             h.Shell().ShowPrep(5);
             return Settle(h);
         }, "itemget"},
    };
}

}  // namespace Ovalisk::Game::Tour
