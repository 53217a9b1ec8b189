/*
 * Drives the settings screen with taps and a held mouse button, then checks the stored save. It
 * flips the switches, holds the reset bar until the game is back at the splash, and verifies that
 * progress is gone while consent and switches remain. The values the flips leave behind are the
 * ones expected after the reset, so both halves belong together. The separate press and release
 * are also used by the tour's picture of a half-filled bar.
 */
#include "app/dev/tour/Journey.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "app/dev/tour/TourState.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/UICanvas.h"
#include "platform/UIRect.h"

namespace Ovalisk::Game::Tour {

namespace {

// The splash reloads everything after a reset before it hands over to the menu.
constexpr int ResetFrames = 3 * 60;

// SDL mouse events use window coordinates, so the pixel position is divided by the window's scale:
// pixel 300 at scale 2 is sent as 150. SDL copies the event into its queue, and it takes effect
// once a later frame reads it.
void PushButton(ShellHarness& h, Platform::Node* node, Uint32 type) {
    const Platform::Vec2 at = h.GetBoot().Canvas().CanvasToScreen(Platform::UIRect::Of(node)->CanvasCenter());
    const Platform::Vec2 scale = h.GetBoot().Stage().GetWindow().PixelScale();
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(at.X / scale.X);
    e.button.y = static_cast<Sint32>(at.Y / scale.Y);
    SDL_PushEvent(&e);
}

// A tap only toggles, so the switch must stand at the opposite of `to` beforehand.
bool Flipped(ShellHarness& h, const char* row, const char* key, bool to) {
    return h.Tap(OnScreen(h, row)) && StoredIs(key, to);
}

bool StartedOver() {
    return StoredIs("coins", 0) && StoredIs("unlocked", 1) && StoredIs("stars", nlohmann::json::array()) &&
           StoredIs("skins", std::vector<std::string>{"green"}) && StoredIs("skin", std::string("green"));
}

}  // namespace

// Only presses. The caller runs the frames during which the button is held and must call LiftFrom
// afterwards.
bool PressOn(ShellHarness& h, Platform::Node* node) {
    if (!Platform::UIRect::Of(node) || !node->ActiveInHierarchy()) return false;
    PushButton(h, node, SDL_MOUSEBUTTONDOWN);
    return true;
}

void LiftFrom(ShellHarness& h, Platform::Node* node) {
    if (Platform::UIRect::Of(node)) PushButton(h, node, SDL_MOUSEBUTTONUP);
}

void Settings(ShellHarness& h, Journey& j) {
    if (Showing(h.Shell()) == "hud") j.Check("the match is left before the settings", LeaveByPause(h, j));
    SaveData& d = Save::Data();
    d.skipPrep = true;
    Save::Write();
    // Copied by value, because `d` refers to the live save that the reset changes.
    const bool sound = d.sound;
    const bool music = d.music;
    h.Shell().ShowMenu();
    j.Check("the menu opens", j.Await(h, "menu"));
    j.Check("the settings pill taps through", h.Tap(OnScreen(h, "Pill · 设置")));
    j.Check("the settings open", j.Await(h, "settings"));
    j.Check("vibration switches off and is stored", Flipped(h, "Row · 震动", "haptics", false));
    j.Check("vibration switches on again", Flipped(h, "Row · 震动", "haptics", true));
    j.Check("starting without the preparation screen is switched back off",
            Flipped(h, "Row · 直接开打", "skipPrep", false));

    j.Check("the reset button taps through", h.Tap(OnScreen(h, "Btn Danger")));
    j.Check("the reset dialog opens", j.Await(h, "reset"));
    Platform::Node* track = OnTop(h, "Hold To Confirm");
    j.Check("the hold bar is pressed", PressOn(h, track));
    // No release is sent while waiting, so the bar keeps filling. At half a bar per 60 frames it
    // is full after about 120, which leaves some 60 of the 180 for the change to the splash.
    const bool over = h.FramesUntil([&h] { return h.Shell().ScreenName() == "splash"; }, ResetFrames);
    j.Check("holding it resets the progress and starts over at the splash", over && !h.Shell().HasModal());
    h.Frames(1);
    // The dialog with the bar has closed by now, so the release goes to the screen layer instead
    // of `track`. Without it the button would still count as held.
    LiftFrom(h, h.Shell().ScreenLayer());
    j.Check("coins, stars and skins are back at the start", StartedOver());
    j.Check("consent and switches are kept",
            StoredIs("consent", true) && StoredIs("sound", sound) && StoredIs("music", music) &&
                StoredIs("haptics", true) && StoredIs("skipPrep", false));
    j.Check("with the consent kept the splash leads to the menu",
            h.FramesUntil([&h] { return Showing(h.Shell()) == "menu"; }, Journey::LaunchFrames));
    h.Frames(30);
}

}  // namespace Ovalisk::Game::Tour
