#include "app/dev/tour/TourState.h"

#include "game/progress/Meta.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"

namespace Ovalisk::Game::Tour {

namespace {

constexpr int Level = 15;

// Mid-game on the level map with the stamina run out; the gift given or not, and this many coins.
void OutOfStaminaSave(bool giftUsed, int coins) {
    MidGameSave();
    SaveData& d = Save::Data();
    d.stamina = 0;
    d.staminaAnchor = Meta::Now() - 250;
    d.staminaGiftUsed = giftUsed;
    d.coins = coins;
    Save::Write();
}

// A level start without stamina, on the level map; `before` earlier shortages today.
bool Shortage(ShellHarness& h, bool giftUsed, int coins, int before) {
    OutOfStaminaSave(giftUsed, coins);
    if (before > 0) Meta::Add("staminaEmpty", before);
    h.Shell().ShowLevels(-1);
    h.Frames(SettleFrames);
    h.Shell().StartLevel(Level, false);
    return Settle(h);
}

}  // namespace

std::vector<ShotState> StaminaStates() {
    return {
        {"stamina_gift", [](ShellHarness& h) { return Shortage(h, false, 1280, 0); }, "staminagift"},
        {"stamina_panel", [](ShellHarness& h) { return Shortage(h, true, 1280, 0); }, "staminaempty"},
        {"stamina_coins_short", [](ShellHarness& h) {
             // Too few coins for stamina: the coin dialog opens over the panel.
             const bool ok = Shortage(h, true, 60, 0);
             return ok && h.Tap(OnTop(h, "Btn · 金币购买")) && Settle(h);
         }, "coins"},
        {"stamina_pack", [](ShellHarness& h) { return Shortage(h, true, 1280, 2); }, "staminaempty3"},
        {"stamina_pack_few_coins", [](ShellHarness& h) { return Shortage(h, true, 60, 3); }, "staminaempty3"},
        {"stamina_chip_remind_on", [](ShellHarness& h) {
             MidGameSave();
             SaveData& d = Save::Data();
             d.stamina = 3;
             d.staminaAnchor = Meta::Now() - 900;
             Save::Write();
             h.Shell().ShowMenu();
             h.Frames(SettleFrames * 2);
             const bool ok = h.Tap(OnScreen(h, "Stamina")) && Settle(h) && h.Tap(OnTop(h, "Toggle · 恢复时提醒我"));
             return ok && Settle(h, SettleFrames);
         }, "staminaempty"},
    };
}

}  // namespace Ovalisk::Game::Tour
