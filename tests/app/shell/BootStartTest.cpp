#include "app/shell/Boot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/dev/ShellHarness.h"
#include "app/shell/App.h"
#include "game/draw/CellAtlas.h"
#include "game/match/Feedback.h"
#include "platform/Device.h"
#include "platform/FontLibrary.h"
#include "platform/Node.h"

namespace Ovalisk::Game {
namespace {

// Every case runs in a process of its own, as a start of the game does: the fonts, the cell atlas
// and the sound service are the process's, and a start-up must find them unopened. The child says
// what did not hold on its error stream and exits with 1.
class BootStartTest : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    static void PrepareData() {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string error;
        if (!ShellHarness::PrepareData(std::filesystem::temp_directory_path() / ("ovalisk-boot-" + name),
                                       error))
            Exit(false, error);
    }

    // The shell on a small hidden window with frames of exactly 1/60 s that wait for nothing.
    static std::unique_ptr<Boot> Start() {
        static double now = 0;
        Boot::Options options;
        options.Hidden = true;
        options.Width = 320;
        options.Height = 180;
        options.Clock = [] { return now += 1.0 / 60; };
        std::string error;
        std::unique_ptr<Boot> boot = Boot::Start(options, error);
        if (!boot) Exit(false, error);
        Platform::Device::SetTargetFrameRate(0);
        return boot;
    }

    static void Frames(Boot& boot, int n) {
        for (int i = 0; i < n; ++i) boot.Step();
    }

    [[noreturn]] static void Exit(bool ok, const std::string& why) {
        if (!ok) std::cerr << why << "\n";
        std::exit(ok ? 0 : 1);
    }
};

int FeedbackNodes(Boot& boot) {
    int n = 0;
    Platform::Node& root = boot.Stage().GetScene().Root();
    for (size_t i = 0; i < root.ChildCount(); ++i) n += root.Child(i)->Name() == "Feedback" ? 1 : 0;
    return n;
}

bool SameSamples(const Feedback::Clip& a, const Feedback::Clip& b) {
    return a && b && a->Samples() == b->Samples() && a->SampleRate() == b->SampleRate();
}

// The player may leave while the sounds are still being made and the atlas decoded: the stage
// closes without a worker left running into the process's exit.
TEST_F(BootStartTest, QuittingDuringTheSplashLeavesNoWorkerBehind) {
    for (int frames : {0, 1, 3}) {
        EXPECT_EXIT(
            {
                PrepareData();
                std::unique_ptr<Boot> boot = Start();
                Frames(*boot, frames);
                const bool splash = boot->Shell().ScreenName() == "splash";
                boot.reset();
                Exit(splash && !CellAtlas::Decoded() && Feedback::I == nullptr,
                     "a worker's result outlived the stage");
            },
            testing::ExitedWithCode(0), "")
            << frames << " frames";
    }
}

// By the end of the splash the sounds are in the sound service, made as they always are, and the
// atlas is on the GPU for the demo match; a relaunch over the same stage does not make them again.
TEST_F(BootStartTest, TheSplashHandsOverTheSoundsAndTheAtlasBeforeItEnds) {
    EXPECT_EXIT(
        {
            PrepareData();
            std::unique_ptr<Boot> boot = Start();
            for (int i = 0; i < 600 && boot->Shell().ScreenName() == "splash"; ++i) boot->Step();
            if (boot->Shell().ScreenName() == "splash") Exit(false, "the splash did not end");
            if (!Feedback::I || !CellAtlas::Loaded()) Exit(false, "nothing handed over after the splash");
            const Feedback::Sounds made = Feedback::Synthesise();
            if (!SameSamples(Feedback::I->Pad(), made.Pad) ||
                !SameSamples(Feedback::I->ClickClip(), made.Click) ||
                !SameSamples(Feedback::I->SliceClip(), made.Slice))
                Exit(false, "the sounds differ from their formulas");
            boot->Relaunch();
            Frames(*boot, 3);
            Exit(FeedbackNodes(*boot) == 1, "the sound service was made twice");
        },
        testing::ExitedWithCode(0), "");
}

// The fonts open on a worker while the window is made; a missing font file still stops the start
// with the font library's own message, which names the package.
TEST_F(BootStartTest, AMissingFontStopsTheStartWithTheLibrarysMessage) {
    EXPECT_EXIT(
        {
            PrepareData();
            const std::filesystem::path nowhere = "/nonexistent/fonts";
            Platform::FontLibrary alone;
            alone.SetFontDir(nowhere);
            std::string expected;
            alone.OpenAll(expected);
            Platform::FontLibrary::Shared().SetFontDir(nowhere);
            Boot::Options hidden;
            hidden.Hidden = true;
            std::string error;
            const bool started = Boot::Start(hidden, error) != nullptr;
            Exit(!started && !expected.empty() && error == expected,
                 "\"" + error + "\" for \"" + expected + "\"");
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Ovalisk::Game
