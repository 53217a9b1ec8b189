/*
 * Checks the platform services around the game: vibration requests, device state and the frame
 * loop. Vibration and Device keep static state, so the tests clear it before or after use. The
 * loop tests drive FrameLoop one Step at a time on the shared test window; callbacks and a scene
 * component write to one log, which shows the order within a frame. Quitting is tested both
 * through Device::Quit and through an SDL event.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/Device.h"
#include "platform/FrameLoop.h"
#include "platform/Vibration.h"
#include "tests/support/GlTest.h"

namespace Ovalisk::Platform {
namespace {

TEST(Vibration, RequestsAreRecordedWithAmplitudeClamped) {
    Vibration::ClearRequests();
    EXPECT_TRUE(Vibration::Vibrate(12, 90));
    EXPECT_TRUE(Vibration::Vibrate(40, 0));
    EXPECT_TRUE(Vibration::Vibrate(15, 999));
    EXPECT_FALSE(Vibration::Vibrate(0, 60));
    // Amplitude is held to 1..255, so 0 becomes 1 and 999 becomes 255. The request with zero
    // duration returned false and leaves no entry.
    EXPECT_EQ(Vibration::Requests(), (std::vector<Vibration::Request>{{12, 90}, {40, 1}, {15, 255}}));
    Vibration::ClearRequests();
    EXPECT_TRUE(Vibration::Requests().empty());
}

TEST(Vibration, ALongSessionKeepsOnlyTheLatestRequestsInTheSameStorage) {
    Vibration::ClearRequests();
    const Vibration::Request* storage = nullptr;
    for (int i = 1; i <= 1000; ++i) {
        Vibration::Vibrate(i, 60);
        // The address is taken after the first request, once storage must exist, and compared
        // again after the thousandth.
        if (i == 1) storage = Vibration::Requests().data();
    }
    const auto& kept = Vibration::Requests();
    EXPECT_EQ(kept.data(), storage) << "the record never reallocates";
    ASSERT_LE(kept.size(), Vibration::Kept);
    EXPECT_EQ(kept.back().DurationMs, 1000);
    // Durations count up by one per request, so consecutive values prove that the record holds an
    // unbroken run in order, ending with the newest.
    for (size_t i = 1; i < kept.size(); ++i) EXPECT_EQ(kept[i].DurationMs, kept[i - 1].DurationMs + 1);
    Vibration::ClearRequests();
}

class DeviceTest : public Testing::GlTest {
protected:
    // Static device state is reset before the base class tears down, so no window, quit request or
    // frame rate limit reaches the next test.
    void TearDown() override {
        Device::Attach(nullptr);
        Device::ResetQuit();
        Device::SetTargetFrameRate(0);
        GlTest::TearDown();
    }
};

TEST_F(DeviceTest, SafeAreaIsTheWholeDrawableOnTheDesktop) {
    // With no window attached the safe area is the empty rectangle; attaching one makes it the
    // whole drawable.
    EXPECT_EQ(Device::SafeArea(), Device::Rect{});
    Device::Attach(SharedWindow());
    EXPECT_EQ(Device::SafeArea(), (Device::Rect{0, 0, Width, Height}));
    EXPECT_GT(Device::RefreshRate(), 0);
    EXPECT_FALSE(Device::AppVersion().empty());
    Device::SetKeepAwake(true);
    EXPECT_TRUE(Device::KeepAwake());
    Device::SetKeepAwake(false);
    EXPECT_FALSE(Device::KeepAwake());
}

class Counter : public Component {
public:
    explicit Counter(std::vector<std::string>& log) : _log(log) {}

protected:
    void Update(float dt) override {
        // Seconds become whole milliseconds with rounding: 0.02 as a float may come out slightly
        // under 20 after multiplying, and plain truncation would then log 19.
        _log.push_back("scene " + std::to_string(static_cast<int>(dt * 1000 + 0.5f)));
    }

private:
    std::vector<std::string>& _log;
};

TEST_F(DeviceTest, FrameLoopRunsAFrameInOrderAndStopsOnQuit) {
    Scene scene;
    std::vector<std::string> log;
    scene.CreateNode("N")->AddComponent<Counter>(log);
    double now = 0;
    // The loop reads time from this lambda, so the test sets the frame delta by changing `now`: 0
    // for the first step, 20 ms for the second.
    FrameLoop loop(*SharedWindow(), scene, [&] { return now; });
    loop.OnUpdate = [&](float) { log.push_back("update"); };
    loop.OnLateUpdate = [&](float) { log.push_back("late"); };
    loop.OnRender = [&](float) {
        log.push_back("render");
        // The window's framebuffer is bound and sized for drawing.
        GLint fbo = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
        EXPECT_EQ(fbo, 0);
    };
    EXPECT_TRUE(loop.Step());
    now = 0.02;
    EXPECT_TRUE(loop.Step());
    EXPECT_EQ(log, (std::vector<std::string>{"update", "scene 0", "late", "render", "update", "scene 20",
                                             "late", "render"}));
    EXPECT_EQ(loop.GetTime().FrameCount(), 2u);

    Device::Quit();
    log.clear();
    // With the quit already requested, Step returns false before any callback or component runs,
    // so the cleared log stays empty.
    EXPECT_FALSE(loop.Step());
    EXPECT_TRUE(log.empty());
}

TEST_F(DeviceTest, WindowCloseEndsTheLoopAfterThatFrame) {
    Scene scene;
    FrameLoop loop(*SharedWindow(), scene);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The event waits in SDL's queue until Step polls it, which then both ends the loop and
    // records the request in Device.
    SDL_PushEvent(&quit);
    EXPECT_FALSE(loop.Step());
    EXPECT_TRUE(Device::QuitRequested());
}

}  // namespace
}  // namespace Ovalisk::Platform
