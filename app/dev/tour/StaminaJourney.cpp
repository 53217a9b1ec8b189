/*
 * Follows the stamina balance through running out, refilling and its reminder. The last point
 * starts a level, the next attempt opens the stamina panel, and a simulated ad pays two points,
 * one of which the waiting level takes at once. The expected balance thus goes 1, 0, 2, 1, and
 * each step relies on the one before. Afterwards the reminder is switched on and off and compared
 * with the planned notification.
 */
#include "app/dev/tour/Journey.h"

#include "app/dev/tour/TourState.h"
#include "game/progress/Meta.h"
#include "game/progress/Notify.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "game/progress/Stamina.h"
#include "platform/Notifications.h"

namespace Ovalisk::Game::Tour {

namespace {

// Counted from zero, so 15 is the node named "Level 16" on the map. The save below holds 15 star
// entries, for levels 0 to 14.
constexpr int Level = 15;
// The simulated ad loads, then counts down for three seconds.
constexpr int AdFrames = 6 * 60;

bool Playing(ShellHarness& h) {
    const auto& match = h.Shell().CurrentMatch();
    return match && match->Level == Level && h.Shell().ScreenName().empty();
}

}  // namespace

void StaminaRunsOut(ShellHarness& h, Journey& j) {
    SaveData& d = Save::Data();
    d.unlocked = Level + 1;
    d.stars.assign(Level, 2);
    d.skipPrep = true;
    // With the gift still unused, a shortage would open the gift dialog instead of the stamina
    // panel.
    d.staminaGiftUsed = true;
    d.stamina = 1;
    d.staminaRemind = false;
    Save::Write();
    h.Shell().ShowLevels(-1);
    j.Check("the level map opens on chapter 2", j.Await(h, "levels"));
    j.Check("level 16 taps through", h.Tap(OnScreen(h, "Level 16")));
    j.Check("the last stamina point starts level 16", Playing(h) && Stamina::Value() == 0);
    h.PressBack();
    j.Check("back leaves the match for the level map", j.Await(h, "levels"));

    j.Check("level 16 taps through without stamina", h.Tap(OnScreen(h, "Level 16")));
    j.Check("the stamina panel opens instead of the level", j.Await(h, "staminaempty") && !Playing(h));
    // Looks up the topmost dialog anew on each call, since the ad offer later covers the panel. It
    // must only be called while a dialog is open, as back() on an empty list is undefined.
    auto top = [&h] { return h.Shell().Modals().back().S; };
    j.Check("the ad button taps through", h.Tap(top().Find("Btn · 看广告 +2")));
    j.Check("the stamina ad is offered", j.Await(h, "adreward"));
    j.Check("watching taps through", h.Tap(top().Find("Btn · 看广告")));
    // The balance is polled frame by frame because it stays at 2 only until the level starts and
    // takes one.
    const bool paid = h.FramesUntil([] { return Stamina::Value() == 2; }, AdFrames);
    j.Check("the watched ad pays two points", paid);
    j.Check("the level starts after the celebration", h.FramesUntil([&h] { return Playing(h); }, 300));
    j.Check("the start is charged one of them", Stamina::Value() == 1 && StoredIs("stamina", 1));
    h.PressBack();
    j.Check("back leaves the match again", j.Await(h, "levels"));

    Platform::Notifications::SetPermission(true);
    j.Check("the stamina chip taps through", h.Tap(OnScreen(h, "Stamina")));
    j.Check("the chip opens the stamina panel", j.Await(h, "staminaempty"));
    // The same node is tapped again further down, so the panel has to stay open until then.
    Platform::Node* toggle = top().Find("Toggle · 恢复时提醒我");
    j.Check("the reminder switch taps through", h.Tap(toggle));
    const Platform::Notifications::Notification* n = Platform::Notifications::Pending(Notify::StaminaId);
    // A full bar 600 seconds away at time 1000 means a fire time of exactly 1600.
    j.Check("switched on, the reminder is stored and planned for a full bar",
            StoredIs("staminaRemind", true) && n && n->FireTime == Meta::Now() + Stamina::SecondsToFull());
    h.Frames(120);
    j.Check("the reminder switch taps through again", h.Tap(toggle));
    j.Check("switched off, the reminder is withdrawn",
            StoredIs("staminaRemind", false) && !Platform::Notifications::Pending(Notify::StaminaId));
    h.PressBack();
    j.Check("back closes the stamina panel", h.FramesUntil([&h] { return !h.Shell().HasModal(); }, 60));
    h.Shell().ShowMenu();
    h.Frames(30);
}

}  // namespace Ovalisk::Game::Tour
