/*
 * Crafts the purple skin from its own shards and wild ones, then puts it on. The save is prepared
 * so that exactly five shards are missing, which gives the stepper a known limit to run into.
 * After crafting, the skin and the remaining wild shards are read back from the stored save. The
 * journey ends on the menu.
 */
#include <algorithm>
#include <string>

#include "app/dev/tour/Journey.h"
#include "app/dev/tour/TourState.h"
#include "game/progress/Meta.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"

namespace Ovalisk::Game::Tour {

namespace {

std::string WildToUse(ShellHarness& h) {
    Platform::UIText* t = UI::DesignUI::Screen::TextOf(OnScreen(h, "Value · 使用万能"));
    return t ? t->Text() : std::string();
}

bool StoredOwns(const std::string& skin) {
    std::optional<nlohmann::json> doc = Stored();
    if (!doc || !doc->contains("skins") || !(*doc)["skins"].is_array()) return false;
    const nlohmann::json& skins = (*doc)["skins"];
    return std::find(skins.begin(), skins.end(), skin) != skins.end();
}

}  // namespace

void Crafting(ShellHarness& h, Journey& j) {
    if (Showing(h.Shell()) == "hud") j.Check("the match is left before crafting", LeaveByPause(h, j));
    SaveData& d = Save::Data();
    // The skin is taken away first, or finding it in the save later would prove nothing. Erasing a
    // skin that is not owned changes nothing.
    std::erase(d.skins, std::string("purple"));
    Meta::Set(d.shards, "purple", 55);
    d.wildShards = 20;
    Save::Write();

    h.Shell().ShowCraft("purple");
    j.Check("the craft screen opens on the purple skin", j.Await(h, "craft"));
    j.Check("the stepper proposes the five missing shards", WildToUse(h) == "5");
    j.Check("minus taps through", h.Tap(OnScreen(h, "Btn · minus")));
    j.Check("minus gives a wild shard back", WildToUse(h) == "4");
    // The first tap goes from 4 to 5 and the second has to be ignored, since five is all that is
    // missing.
    j.Check("plus taps through twice", h.Tap(OnScreen(h, "Btn · plus")) && h.Tap(OnScreen(h, "Btn · plus")));
    j.Check("plus stops at the missing five", WildToUse(h) == "5");
    j.Check("crafting taps through", h.Tap(OnScreen(h, "Btn · 合成")));
    j.Check("the celebration opens", j.Await(h, "crafted"));
    // 20 wild shards less the 5 used leave 15.
    j.Check("the skin and the spent shards are in the stored save",
            StoredOwns("purple") && StoredIs("wildShards", 15));
    // Two seconds for the celebration to play before its button is tapped.
    h.Frames(120);
    j.Check("\"立即使用\" taps through", h.Tap(OnTop(h, "Btn · 立即使用")));
    j.Check("the celebration closes onto the shop",
            h.FramesUntil([&h] { return Showing(h.Shell()) == "shop"; }, 120));
    j.Check("the skin is worn and stored", StoredIs("skin", std::string("purple")));
    h.Shell().ShowMenu();
    h.Frames(30);
}

}  // namespace Ovalisk::Game::Tour
