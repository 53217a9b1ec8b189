#include "app/dev/tour/TourState.h"

#include "app/dev/tour/Journey.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"

namespace Ovalisk::Game::Tour {

namespace {

// A second of holding fills half of the bar.
constexpr int HalfHoldFrames = 60;

bool OpenSettings(ShellHarness& h, bool on) {
    MidGameSave();
    SaveData& d = Save::Data();
    d.sound = on;
    d.music = on;
    d.haptics = on;
    d.skipPrep = on;
    Save::Write();
    h.Shell().ShowSettings();
    return Settle(h);
}

}  // namespace

std::vector<ShotState> SettingsStates() {
    return {
        {"settings_on", [](ShellHarness& h) { return OpenSettings(h, true); }, "settings"},
        {"settings_off", [](ShellHarness& h) { return OpenSettings(h, false); }, "settings"},
        {"reset_idle", [](ShellHarness& h) {
             const bool ok = OpenSettings(h, true) && h.Tap(OnScreen(h, "Btn Danger"));
             return ok && Settle(h, SettleFrames);
         }, "reset"},
        {"reset_half_held", [](ShellHarness& h) {
             Platform::Node* track = OnTop(h, "Hold To Confirm");
             if (!PressOn(h, track)) return false;
             h.Frames(HalfHoldFrames);
             // The finger lifts in the frame that is shot, so no later state inherits the hold.
             LiftFrom(h, track);
             return true;
         }, "reset"},
    };
}

}  // namespace Ovalisk::Game::Tour
