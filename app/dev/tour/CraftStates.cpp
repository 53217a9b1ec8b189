#include "app/dev/tour/TourState.h"

#include "game/progress/Craft.h"
#include "game/progress/Meta.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"

namespace Ovalisk::Game::Tour {

namespace {

// The celebration's shards, pillar, flash and cell are over after about two and a half seconds.
constexpr int CelebrationFrames = 160;

// A player in mid-game holding `purple` shards of the purple skin, some of the galaxy and `wild`
// wild shards.
void CraftSave(int purple, int wild) {
    MidGameSave();
    SaveData& d = Save::Data();
    d.itemGiftShown = true;
    Meta::Set(d.shards, "purple", purple);
    Meta::Set(d.shards, "galaxy", 12);
    d.wildShards = wild;
    d.skins = {"green", "cyan"};
    Save::Write();
}

bool OpenCraft(ShellHarness& h, const std::string& id) {
    h.Shell().ShowCraft(id);
    return Settle(h);
}

}  // namespace

std::vector<ShotState> CraftStates() {
    return {
        {"craft_too_few", [](ShellHarness& h) {
             // The last toast of the states before runs out first.
             h.Frames(150);
             CraftSave(30, 5);
             return OpenCraft(h, "purple");
         }, "craft"},
        {"craft_enough", [](ShellHarness& h) {
             CraftSave(55, 20);
             return OpenCraft(h, "purple");
         }, "craft"},
        {"craft_galaxy_locked", [](ShellHarness& h) {
             const bool ok = h.Tap(OnScreen(h, "Skin Item · 星空流光"));
             return ok && Settle(h, SettleFrames);
         }, "craft"},
        {"crafted", [](ShellHarness& h) {
             const bool ok = h.Tap(OnScreen(h, "Skin Item · 暗黑紫")) && h.Tap(OnScreen(h, "Btn · 合成"));
             h.Frames(CelebrationFrames);
             return ok && Craft::Owned("purple");
         }, "crafted"},
    };
}

}  // namespace Ovalisk::Game::Tour
