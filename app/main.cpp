/*
 * Turns the command line into one run of the program and its exit code. main parses the options
 * and switches on their mode: the test and shot modes hand back the code of their own runner, and
 * the shell mode leaves the switch for RunShell. RunShell, Play and ShootScreens each open what
 * they draw on, print a failure to standard error and return 1 for it, while main returns 2 for a
 * command line that does not parse. Play and ShootScreens lend static hooks to local objects, so
 * they clear those hooks before returning.
 */
#include <iostream>
#include <memory>
#include <string>

#include "app/dev/DevPlay.h"
#include "app/dev/FlowTest.h"
#include "app/dev/MetaShots.h"
#include "app/dev/GestureTest.h"
#include "app/shell/Boot.h"
#include "app/shell/LaunchOptions.h"
#include "app/dev/MatchShots.h"
#include "app/shell/MatchStage.h"
#include "core/Levels.h"
#include "game/draw/DrawErrors.h"
#include "game/match/GameView.h"
#include "platform/Device.h"
#include "platform/FrameLoop.h"
#include "ui/UiShots.h"

using namespace Ovalisk;

namespace {

// The game itself: the shell from its splash on, until the window closes or the player leaves.
int RunShell(const Game::LaunchOptions& options) {
    std::string error;
    // A null boot means the start failed, and error then holds the reason to print.
    std::unique_ptr<Game::Boot> boot = Game::Boot::Start({}, error);
    if (!boot) {
        std::cerr << "ovalisk: " << error << "\n";
        return 1;
    }
    // Step returning false is the normal end and gives 0. The draw error is read after each step,
    // so a failed draw ends the run with 1.
    for (int frame = 0; boot->Step(); ++frame) {
        if (!boot->DrawError().empty()) {
            std::cerr << "ovalisk: " << boot->DrawError() << "\n";
            return 1;
        }
        // Zero or less means no limit. With Frames at 3 the loop breaks while frame is 2, after
        // three steps.
        if (options.Frames > 0 && frame + 1 >= options.Frames) break;
    }
    return 0;
}

// Plays levels in the window until it closes (or the frame limit runs out).
int Play(const Game::LaunchOptions& options) {
    std::string error;
    std::unique_ptr<Game::MatchStage> stage = Game::MatchStage::Open({}, error);
    if (!stage) {
        std::cerr << "ovalisk: " << error << "\n";
        return 1;
    }
    Platform::Device::SetTargetFrameRate(Platform::Device::RefreshRate());
    Platform::FrameLoop loop(stage->GetWindow(), stage->GetScene());
    // A static pointer to the input of a local loop; it has to be cleared after Run, before loop
    // goes out of scope.
    Game::GameView::InputSource = &loop.GetInput();
    // Level 1 of the options is index 0 here.
    Game::DevPlay play(*stage, options.Level - 1);
    int frames = 0;
    std::string drawError;
    // The callbacks hold locals by reference, so they may run only while this function does, which
    // Run below ensures.
    loop.OnUpdate = [&](float) {
        stage->BeginFrame();
        // The back key leaves, as there is no menu to go back to yet.
        if (loop.GetInput().BackPressed()) Platform::Device::Quit();
        play.Tick();
    };
    loop.OnLateUpdate = [&](float dt) { stage->Advance(dt); };
    loop.OnRender = [&](float) {
        stage->Render();
        // The first error is kept and not asked for again; after Run it decides the exit code.
        if (drawError.empty()) drawError = Game::DrawErrors::First(stage->GetScene());
        // The counter moves only when a limit is set and no error is held, because the conditions
        // short-circuit.
        if (!drawError.empty() || (options.Frames > 0 && ++frames >= options.Frames)) Platform::Device::Quit();
    };
    loop.Run();
    Game::GameView::InputSource = nullptr;
    if (!drawError.empty()) {
        std::cerr << "ovalisk: " << drawError << "\n";
        return 1;
    }
    return 0;
}

// Draws the designs over a demo match of the first level, as the menus will show them.
int ShootScreens(const Game::LaunchOptions& options) {
    std::string error;
    Game::MatchStage::Options hidden;
    hidden.Hidden = true;
    std::unique_ptr<Game::MatchStage> stage = Game::MatchStage::Open(hidden, error);
    if (!stage) {
        std::cerr << "ovalisk: " << error << "\n";
        return 1;
    }
    Game::GameView::Create(stage->Field(), Core::Levels::All()[0], stage->Camera(), true);
    // The hook captures the local stage by reference, so it is reset after the run. The viewport
    // is set before the update, so that the frame is laid out for the size it is rendered at.
    UI::UiShots::DrawField = [&stage](int width, int height, float dt) {
        stage->Camera().SetViewport(width, height);
        stage->GetScene().Update(dt);
        stage->Advance(dt);
        stage->RenderTo(width, height);
    };
    bool ok = UI::UiShots::Run(options.Path, UI::UiShots::ParseList(options.Designs), error);
    UI::UiShots::DrawField = nullptr;
    // A draw error is taken only when the run itself succeeded, so it does not overwrite the run's
    // own message.
    if (const std::string drawError = Game::DrawErrors::First(stage->GetScene()); ok && !drawError.empty()) {
        error = drawError;
        ok = false;
    }
    if (!ok) std::cerr << "ovalisk: " << error << "\n";
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    std::optional<Game::LaunchOptions> options = Game::LaunchOptions::Parse(argc, argv, error);
    if (!options) {
        std::cerr << "ovalisk: " << error << "\n" << Game::LaunchOptions::Usage();
        return 2;
    }
    switch (options->Run) {
        case Game::LaunchOptions::Mode::Help: std::cout << Game::LaunchOptions::Usage(); return 0;
        case Game::LaunchOptions::Mode::GestureTest: {
            const int code = Game::GestureTest::Run(options->Path, error);
            // Only code 2 comes with a message to print here; the other codes pass through
            // silently.
            if (code == 2) std::cerr << "ovalisk: " << error << "\n";
            return code;
        }
        case Game::LaunchOptions::Mode::Shots: {
            const int code = Game::MatchShots::Run(options->Path, error);
            if (code != 0) std::cerr << "ovalisk: " << error << "\n";
            return code;
        }
        case Game::LaunchOptions::Mode::UiShots: return ShootScreens(*options);
        case Game::LaunchOptions::Mode::MetaShots: {
            const int code = Game::MetaShots::Run(options->Path, error);
            if (code != 0) std::cerr << "ovalisk: " << error << "\n";
            return code;
        }
        case Game::LaunchOptions::Mode::FlowTest: {
            const int code = Game::FlowTest::Run(options->Path, error);
            if (code != 0) std::cerr << "ovalisk: " << error << "\n";
            return code;
        }
        case Game::LaunchOptions::Mode::Play: return Play(*options);
        case Game::LaunchOptions::Mode::Shell: break;
    }
    return RunShell(*options);
}
