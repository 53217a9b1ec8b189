/*
 * Enters a fixed list of shell states, checks which screen is on top in each, saves a picture, and
 * at the end audits the designs and nodes met on the way. One harness serves the whole run, so a
 * state starts from whatever the one before it left open. A wrong screen or a drawing error stops
 * the run at once, while unbuilt designs, missing nodes and a request to quit are gathered by the
 * harness and judged after the last state.
 */
#include "app/dev/MetaShots.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "app/dev/ShellHarness.h"
#include "app/dev/tour/TourState.h"
#include "ui/UiShots.h"

namespace Ovalisk::Game {

namespace {

std::vector<Tour::ShotState> States() {
    std::vector<Tour::ShotState> all;
    // Order matters here: some states tap a button in the dialog that the state before them
    // opened, so each part is appended whole and in sequence.
    for (auto part : {Tour::HomeStates, Tour::HudStates, Tour::TutorialStates, Tour::ItemBarStates,
                      Tour::ResultStates, Tour::AdStates, Tour::StaminaStates, Tour::ChallengeStates,
                      Tour::BountyStates, Tour::CraftStates, Tour::ShopStates, Tour::PurchaseStates,
                      Tour::SettingsStates}) {
        std::vector<Tour::ShotState> states = part();
        all.insert(all.end(), states.begin(), states.end());
    }
    return all;
}

// The game's designs the tour never built, each after a space; the toolkit's samples are no
// screen of the game.
std::string Unshown(const std::set<std::string>& built) {
    std::string unshown;
    for (const std::string& design : UI::UiShots::AllDesigns()) {
        if (!design.starts_with("sample_") && !built.contains(design)) unshown += " " + design;
    }
    return unshown;
}

}  // namespace

int MetaShots::Run(const std::filesystem::path& dir, std::string& error) {
    if (!ShellHarness::PrepareData(dir / "data", error)) return 1;
    ShellHarness harness;
    if (!harness.Start(error)) return 1;
    for (const Tour::ShotState& state : States()) {
        const bool entered = state.Enter(harness);
        // Asked even when Enter failed, so that the message can tell where the shell got stuck.
        const std::string showing = Tour::Showing(harness.Shell());
        if (!entered || showing != state.Expect) {
            error = std::string(state.Name) + ": expected \"" + state.Expect + "\" on top, found \"" + showing + "\"";
            return 1;
        }
        const std::filesystem::path file = dir / (std::string(state.Name) + ".png");
        if (!harness.Shoot(file, error)) return 1;
        std::printf("metashots: %s\n", file.c_str());
        // Read after the shot, because Shoot runs one more frame and that frame may be the one
        // that fails to draw.
        if (!harness.GetBoot().DrawError().empty()) {
            error = std::string(state.Name) + ": " + harness.GetBoot().DrawError();
            return 1;
        }
    }
    if (std::string unshown = Unshown(harness.Built()); !unshown.empty()) {
        error = "designs no state shows:" + unshown;
        return 1;
    }
    if (!harness.Missing().empty()) {
        error = "design nodes missing:";
        for (const std::string& m : harness.Missing()) error += "\n  " + m;
        return 1;
    }
    if (harness.QuitAsked()) {
        error = "the shell asked to quit during the tour";
        return 1;
    }
    return 0;
}

}  // namespace Ovalisk::Game
