#include "app/shell/SplashLoader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/GlTest.h"

namespace Ovalisk::UI {
namespace {

class SplashLoaderTest : public Platform::Testing::GlTest {};

struct LoadRun {
    int Steps = 0;
    std::vector<float> Shown;
    std::vector<std::string> Errors;
};

// Steps a loader whose clock advances by `frame` seconds a step, until the bar is full.
LoadRun Load(double frame) {
    double now = 0;
    LoadRun run;
    SplashLoader loader([&](float p) { run.Shown.push_back(p); }, [&] { return now; });
    while (run.Steps < 1000 && !loader.Step()) {
        ++run.Steps;
        EXPECT_LE(loader.Shown(), static_cast<float>(loader.Done()) / SplashLoader::Total + 1e-6f)
            << "the bar runs ahead of the loading";
        EXPECT_LE(loader.Shown(), now / SplashLoader::MinSeconds + 1e-6) << "the bar runs ahead of the clock";
        now += frame;
    }
    run.Errors = loader.Errors();
    return run;
}

TEST_F(SplashLoaderTest, ABarThatLoadsAtOnceStillTakesItsFloor) {
    const LoadRun run = Load(1.0 / 60);
    EXPECT_GE(run.Steps, 72) << "1.2 s at 60 frames a second";
    EXPECT_LE(run.Steps, 74);
    EXPECT_TRUE(std::is_sorted(run.Shown.begin(), run.Shown.end()));
    EXPECT_FLOAT_EQ(run.Shown.back(), 1);
    EXPECT_TRUE(run.Errors.empty()) << run.Errors.front();
}

TEST_F(SplashLoaderTest, ASlowDeviceFillsTheBarStepByStep) {
    // Each step takes a whole second: after the first frame the loading, not the clock, holds
    // the bar back.
    const LoadRun run = Load(1.0);
    EXPECT_EQ(run.Steps, SplashLoader::Total - 1);
    ASSERT_EQ(run.Shown.size(), static_cast<size_t>(SplashLoader::Total));
    EXPECT_EQ(run.Shown[0], 0);
    for (size_t i = 1; i < run.Shown.size(); ++i)
        EXPECT_NEAR(run.Shown[i], static_cast<float>(i + 1) / SplashLoader::Total, 1e-5f);
}

}  // namespace
}  // namespace Ovalisk::UI
