/*
 * Checks the synthesised clips against their formulas, and the effect methods by what they leave
 * behind: voices in the mixer and entries in the vibration list. Each test gets its own service,
 * scene and mixer, with a clock that reads `_now`, so time moves only when a test moves it. The
 * settings and the vibration list are reached through static calls and shared between tests, which
 * is why SetUp resets both before it creates the service.
 */
#include "game/match/Feedback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <numbers>
#include <vector>

#include "game/progress/Save.h"
#include "platform/Audio.h"
#include "platform/Scene.h"
#include "platform/Vibration.h"

namespace Ovalisk::Game {
namespace {

using Platform::Vibration;

class FeedbackTest : public ::testing::Test {
protected:
    // The settings are switched on before Create because the music test expects the pad to be
    // playing right after creation. The clock lambda captures `this` and reads `_now` at each
    // call, so a later `_now += 0.03` reaches the service.
    void SetUp() override {
        Save::Data().sound = true;
        Save::Data().music = true;
        Save::Data().haptics = true;
        Vibration::ClearRequests();
        _feedback = Feedback::Create(*_scene.CreateNode("Feedback"), _mixer, [this] { return _now; });
    }
    void TearDown() override {
        // Relies on a node named "Feedback" being there: a test that destroys it has to create
        // another before it returns.
        _scene.Root().Find("Feedback")->Destroy();
        _scene.FlushDestroyed();
        Vibration::ClearRequests();
    }

    // Members are destroyed in reverse order, the mixer before the scene, so TearDown removes the
    // service while both still exist.
    Platform::Scene _scene;
    Platform::Audio _mixer;
    double _now = 100;
    Feedback* _feedback = nullptr;
};

// One row per clip: the getter is a member pointer, so a loop can call it on any service. Samples
// is the expected count; the thread test leaves it at 0 and doesn't read it.
struct ClipCase {
    const char* Name;
    const Feedback::Clip& (Feedback::*Get)() const;
    size_t Samples;
};

TEST_F(FeedbackTest, ClipsHaveTheirLengthsAndRates) {
    // Each count is the clip's length times 44100: 0.09 s gives 3969 samples for the pop, 0.9 s
    // gives 39690 for win and lose.
    const ClipCase cases[] = {
        {"pop", &Feedback::Pop, 3969},          {"slice", &Feedback::SliceClip, 7056},
        {"capture", &Feedback::CaptureClip, 14112}, {"lost", &Feedback::Lost, 13230},
        {"click", &Feedback::ClickClip, 1764},  {"win", &Feedback::WinClip, 39690},
        {"lose", &Feedback::LoseClip, 39690},
    };
    for (const auto& c : cases) {
        const auto& clip = (_feedback->*c.Get)();
        ASSERT_TRUE(clip) << c.Name;
        EXPECT_EQ(clip->Samples().size(), c.Samples) << c.Name;
        EXPECT_EQ(clip->SampleRate(), Feedback::Rate) << c.Name;
        for (float s : clip->Samples()) ASSERT_LE(std::fabs(s), 1.0f) << c.Name;
    }
    // The pad has half the sample rate of the effects, hence its own check: 352800 / 22050 = 16 s.
    EXPECT_EQ(_feedback->Pad()->Samples().size(), 352800u);
    EXPECT_EQ(_feedback->Pad()->SampleRate(), 22050);
}

// Start-up synthesises the clips on a worker thread while the window opens; the service it hands
// them to must sound exactly like one that made them itself, music included.
TEST_F(FeedbackTest, ClipsMadeOnAnotherThreadAreTheSameClips) {
    // The async policy forces a real second thread; the default one could put the work off until
    // get() and run it on this thread.
    std::future<Feedback::Sounds> made = std::async(std::launch::async, Feedback::Synthesise);
    Platform::Scene scene;
    Platform::Audio mixer;
    Feedback* given = Feedback::Create(*scene.CreateNode("Given"), mixer, [this] { return _now; }, made.get());
    const ClipCase cases[] = {
        {"pop", &Feedback::Pop, 0},      {"slice", &Feedback::SliceClip, 0}, {"capture", &Feedback::CaptureClip, 0},
        {"lost", &Feedback::Lost, 0},    {"click", &Feedback::ClickClip, 0}, {"win", &Feedback::WinClip, 0},
        {"lose", &Feedback::LoseClip, 0}, {"pad", &Feedback::Pad, 0},
    };
    for (const auto& c : cases) {
        const auto& mine = (given->*c.Get)();
        const auto& own = (_feedback->*c.Get)();
        ASSERT_TRUE(mine && own) << c.Name;
        EXPECT_EQ(mine->SampleRate(), own->SampleRate()) << c.Name;
        EXPECT_TRUE(mine->Samples() == own->Samples()) << c.Name;
    }
    EXPECT_TRUE(mixer.MusicPlaying());
    // The local mixer dies before the local scene, so the service has to go while the mixer is
    // still alive.
    scene.Root().Find("Given")->Destroy();
    scene.FlushDestroyed();
}

TEST_F(FeedbackTest, SamplesFollowTheirFormulas) {
    constexpr double Pi = std::numbers::pi;
    auto at = [](const Feedback::Clip& c, size_t i) { return static_cast<double>(c->Samples()[i]); };
    // Pop: an upward chirp under an envelope that peaks at k = 0.02.
    {
        // k is about 0.504 here, well past the peak, so only the decay exp(-6k) is left of the
        // envelope.
        size_t i = 2000;
        double t = i / 44100.0, k = i / 3969.0;
        EXPECT_NEAR(at(_feedback->Pop(), i), std::exp(-6 * k) * std::sin(2 * Pi * (520 + 460 * k) * t), 1e-6);
        EXPECT_EQ(at(_feedback->Pop(), 0), 0.0);
    }
    // Capture: the second note alone once the first has ended.
    {
        // k is about 0.71, where only the 990 Hz term remains.
        size_t i = 10000;
        double t = i / 44100.0, k = i / 14112.0;
        EXPECT_NEAR(at(_feedback->CaptureClip(), i), std::exp(-3 * k) * 0.45 * std::sin(2 * Pi * 990 * t), 1e-6);
    }
    // Win: the last note of the arpeggio rings from k = 3/4.5 on.
    {
        size_t i = 35000;
        double t = i / 44100.0, k = i / 39690.0;
        EXPECT_NEAR(at(_feedback->WinClip(), i), std::exp(-1.5 * k) * 0.4 * std::sin(2 * Pi * 1046 * t), 1e-6);
    }
    // Pad: second chord, in the middle of its four seconds (no fade).
    {
        // The second chord spans 4 s to 8 s. The cast may drop a fraction, which does no harm
        // because t is computed back from i.
        size_t i = static_cast<size_t>(6.1 * 22050);
        double t = i / 22050.0, s = 0;
        // Each note carries a quieter partial just above its octave; the last factor of the
        // expected value swings the volume between 0.6 and 1.0 every 4 s.
        for (double f : {98.0, 146.8, 196.0}) s += 0.6 * std::sin(2 * Pi * f * t) + 0.15 * std::sin(2 * Pi * 2.003 * f * t);
        EXPECT_NEAR(at(_feedback->Pad(), i), 0.07 * s * (0.8 + 0.2 * std::sin(Pi / 2 * t)), 1e-6);
        EXPECT_EQ(at(_feedback->Pad(), 0), 0.0);
    }
}

TEST_F(FeedbackTest, SynthClampsAndEnvelopeRises) {
    // Both halves lie outside [-1, 1], so the first and last samples show the upper and the lower
    // clamp.
    auto loud = Feedback::Synth(0.01f, [](double, double k) { return k < 0.5 ? 3.0 : -3.0; });
    EXPECT_EQ(loud->Samples().front(), 1.0f);
    EXPECT_EQ(loud->Samples().back(), -1.0f);
    // Halfway up a 0.02 attack without decay gives 0.5. After the attack the decay counts from k =
    // 0, not from the peak: exp(-2 * 0.5) = exp(-1).
    EXPECT_DOUBLE_EQ(Feedback::Env(0.01, 0.02, 0), 0.5);
    EXPECT_DOUBLE_EQ(Feedback::Env(0.5, 0.02, 2), std::exp(-1.0));
}

TEST_F(FeedbackTest, SoundOffSilencesEffectsButNotVibration) {
    Save::Data().sound = false;
    _feedback->Win();
    // Music is on in this test, yet the count is 0: the pad isn't one of the active voices.
    EXPECT_EQ(_mixer.ActiveVoices(), 0);
    ASSERT_EQ(Vibration::Requests().size(), 1u);
    EXPECT_EQ(Vibration::Requests()[0], (Vibration::Request{40, 180}));
}

TEST_F(FeedbackTest, SlicesWithinFiftyMillisecondsSoundOnce) {
    _feedback->Slice();
    // Still inside the window opened at 100, so this call adds neither voice nor vibration. The
    // third comes at 100.08 and counts again.
    _now += 0.03;
    _feedback->Slice();
    EXPECT_EQ(_mixer.ActiveVoices(), 1);
    EXPECT_EQ(Vibration::Requests().size(), 1u);
    _now += 0.05;
    _feedback->Slice();
    EXPECT_EQ(_mixer.ActiveVoices(), 2);
    EXPECT_EQ(Vibration::Requests().size(), 2u);
}

TEST_F(FeedbackTest, CapturesSoundOnlyForThePlayer) {
    _feedback->Capture(false, false);
    EXPECT_EQ(_mixer.ActiveVoices(), 0);
    EXPECT_TRUE(Vibration::Requests().empty());
    _feedback->Capture(true, false);
    _feedback->Capture(false, true);
    EXPECT_EQ(_mixer.ActiveVoices(), 2);
    EXPECT_EQ(Vibration::Requests(), (std::vector<Vibration::Request>{{30, 200}, {60, 255}}));
}

TEST_F(FeedbackTest, HapticsClampAmplitudeAndFollowTheSetting) {
    // Out-of-range amplitudes are pulled to the nearest limit, 400 to 255 and 0 to 1, so even a
    // zero still makes a request.
    _feedback->Haptic(20, 400);
    _feedback->Haptic(20, 0);
    EXPECT_EQ(Vibration::Requests(), (std::vector<Vibration::Request>{{20, 255}, {20, 1}}));
    Save::Data().haptics = false;
    // With haptics off the click leaves the list at two entries but still starts its voice, the
    // only one, as Haptic itself makes no sound.
    _feedback->Click();
    EXPECT_EQ(Vibration::Requests().size(), 2u);
    EXPECT_EQ(_mixer.ActiveVoices(), 1);
}

TEST_F(FeedbackTest, MusicFollowsTheSetting) {
    EXPECT_TRUE(_mixer.MusicPlaying());
    Save::Data().music = false;
    _feedback->ApplyMusic();
    EXPECT_FALSE(_mixer.MusicPlaying());
    Save::Data().music = true;
    _feedback->ApplyMusic();
    EXPECT_TRUE(_mixer.MusicPlaying());
}

TEST_F(FeedbackTest, InstanceIsReachableUntilDestroyed) {
    EXPECT_EQ(Feedback::I, _feedback);
    _scene.Root().Find("Feedback")->Destroy();
    _scene.FlushDestroyed();
    EXPECT_EQ(Feedback::I, nullptr);
    // Gives TearDown a node to find again.
    _feedback = Feedback::Create(*_scene.CreateNode("Feedback"), _mixer, [this] { return _now; });
}

}  // namespace
}  // namespace Ovalisk::Game
