#include "app/dev/tour/TourState.h"

#include "core/Cell.h"
#include "core/Fac.h"
#include "core/World.h"
#include "game/match/GameView.h"
#include "game/progress/Items.h"

namespace Ovalisk::Game::Tour {

namespace {

constexpr const char* Bar = "itembar";
constexpr int LastLevel = 49;

// The last level with the haste and the shield item along. The bar stands in a layer of its own
// design, so the pictures show it over the bare match.
bool StartMatch(ShellHarness& h) {
    ItemsSave();
    UI::App& app = h.Shell();
    UI::App::Match m;
    m.Level = LastLevel;
    m.Items = {Items::Haste, Items::Wall};
    app.BeginMatch(m);
    if (!app.View()) return false;
    UI::App::Tick tick = app.BuildItemBar(app.OpenScreen(Bar, {"Root · 道具栏"}), *app.CurrentMatch());
    if (!tick) return false;
    app.SetTick(std::move(tick));
    h.Frames(SettleFrames * 2);
    return true;
}

bool TapItem(ShellHarness& h, int id) {
    return h.Tap(OnScreen(h, "Item " + Items::All[static_cast<size_t>(id)].Name));
}

// A tap of the view's own touch path on the first player cell.
bool PickPlayerCell(ShellHarness& h) {
    GameView* view = h.Shell().View();
    if (!view) return false;
    for (const Core::Cell& c : view->World()->Cells) {
        if (c.Faction != Core::Fac::Player) continue;
        const Platform::Vec2 at = view->WorldToScreen(c.X, c.Y);
        view->Began(0, at);
        view->Ended_(0, at, false);
        return true;
    }
    return false;
}

}  // namespace

std::vector<ShotState> ItemBarStates() {
    return {
        {"itembar_haste_running", [](ShellHarness& h) {
             const bool ok = StartMatch(h) && TapItem(h, Items::Haste);
             return ok && Settle(h, 120);
         }, Bar},
        {"itembar_picking_cell", [](ShellHarness& h) {
             return TapItem(h, Items::Wall) && Settle(h, SettleFrames);
         }, Bar},
        {"itembar_shield_used_up", [](ShellHarness& h) {
             if (!PickPlayerCell(h)) return false;
             // Past the shield's twenty seconds, with the haste still running.
             return Settle(h, 21 * 60);
         }, Bar},
    };
}

}  // namespace Ovalisk::Game::Tour
