/*
 * Checks the software mixer by handing it tiny hand-written clips and comparing the samples it
 * returns. Most tests run without opening a device: Play or PlayMusic queues a clip, Pull asks Mix
 * for the next samples, and ExpectSamples compares them within a small tolerance. Each pull moves
 * the voices on, so the order and size of pulls within a test decide the expected numbers. The
 * last test goes through SDL's dummy driver instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/Audio.h"

namespace Ovalisk::Platform {
namespace {

std::shared_ptr<const AudioClip> Clip(std::vector<float> samples, int rate = Audio::DefaultSampleRate) {
    return std::make_shared<AudioClip>(std::move(samples), rate);
}

// The buffer starts at 123, far outside the mix range, so a sample that Mix leaves unwritten or
// merely adds to shows up as a mismatch.
std::vector<float> Pull(Audio& audio, size_t n) {
    std::vector<float> out(n, 123.0f);
    audio.Mix(out);
    return out;
}

void ExpectSamples(const std::vector<float>& got, const std::vector<float>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-5f) << "sample " << i;
}

TEST(AudioMix, OneShotPlaysScaledByVolumeThenFallsSilent) {
    Audio audio;
    audio.Play(Clip({0.5f, 0.5f, -0.5f}), 0.5f);
    EXPECT_EQ(audio.ActiveVoices(), 1);
    ExpectSamples(Pull(audio, 5), {0.25f, 0.25f, -0.25f, 0, 0});
    EXPECT_EQ(audio.ActiveVoices(), 0);
    ExpectSamples(Pull(audio, 2), {0, 0});
}

// 0.8 + 0.7 = 1.5 is held at 1, and the negative pair at -1; the third sum, 0.6, is in range and
// passes unchanged.
TEST(AudioMix, VoicesAddUpAndTheMixIsClamped) {
    Audio audio;
    audio.Play(Clip({0.8f, -0.8f, 0.3f}));
    audio.Play(Clip({0.7f, -0.7f, 0.3f}));
    ExpectSamples(Pull(audio, 3), {1.0f, -1.0f, 0.6f});
}

TEST(AudioMix, OneShotContinuesAcrossPulls) {
    Audio audio;
    audio.Play(Clip({0.1f, 0.2f, 0.3f, 0.4f}));
    ExpectSamples(Pull(audio, 2), {0.1f, 0.2f});
    audio.Play(Clip({0.5f}));
    // The first clip resumes at its third sample while the new one starts at its first: 0.3 + 0.5
    // = 0.8, then 0.4 alone.
    ExpectSamples(Pull(audio, 3), {0.8f, 0.4f, 0});
}

struct PitchCase {
    float Pitch;
    int ClipRate;
    std::vector<float> Expected;
};

class AudioPitch : public ::testing::TestWithParam<PitchCase> {};

// A ramp 0, 0.1, ..., 0.7: pitch and the clip's own rate set how fast it is read, between samples
// by linear interpolation, and past the last sample the voice is silent.
TEST_P(AudioPitch, ResamplesByPitchAndRate) {
    Audio audio(44100);
    audio.Play(Clip({0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f}, GetParam().ClipRate), 1, GetParam().Pitch);
    ExpectSamples(Pull(audio, GetParam().Expected.size()), GetParam().Expected);
}

// Pitch 1.5 reads positions 0, 1.5, 3, 4.5, 6, 7.5, 9. Position 7.5 lies halfway between the last
// sample, 0.7, and silence, hence 0.35. A 22050 Hz clip in a 44100 Hz mix advances half a sample a
// step, just like pitch 0.5.
INSTANTIATE_TEST_SUITE_P(Cases, AudioPitch,
                         ::testing::Values(PitchCase{2, 44100, {0, 0.2f, 0.4f, 0.6f, 0, 0}},
                                           PitchCase{0.5f, 44100, {0, 0.05f, 0.1f, 0.15f, 0.2f}},
                                           PitchCase{1, 22050, {0, 0.05f, 0.1f, 0.15f}},
                                           PitchCase{1.5f, 44100, {0, 0.15f, 0.3f, 0.45f, 0.6f, 0.35f, 0}}));

TEST(AudioMix, MusicLoopsUnderOneShotsAndFollowsItsVolume) {
    Audio audio;
    audio.PlayMusic(Clip({0.1f, 0.2f, 0.3f}), 1);
    EXPECT_TRUE(audio.MusicPlaying());
    ExpectSamples(Pull(audio, 7), {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f});
    audio.Play(Clip({0.5f}));
    audio.SetMusicVolume(0.5f);
    // Seven samples of a three-sample loop leave the music at its second sample: 0.2 * 0.5 + 0.5 =
    // 0.6, then 0.3 * 0.5 = 0.15. The one-shot is not scaled by the music volume.
    ExpectSamples(Pull(audio, 2), {0.6f, 0.15f});
    audio.StopMusic();
    EXPECT_FALSE(audio.MusicPlaying());
    ExpectSamples(Pull(audio, 1), {0});
}

TEST(AudioMix, MusicAtHalfSpeedInterpolatesAcrossTheLoopSeam) {
    Audio audio(44100);
    audio.PlayMusic(Clip({0.2f, 0.4f}, 22050), 1);
    // The fourth value is halfway from the last sample back to the first, (0.4 + 0.2) / 2 = 0.3;
    // fading towards silence, as a one-shot does, would give 0.2.
    ExpectSamples(Pull(audio, 6), {0.2f, 0.3f, 0.4f, 0.3f, 0.2f, 0.3f});
}

TEST(AudioMix, PlayingNothingIsRefusedQuietly) {
    Audio audio;
    audio.Play(nullptr);
    audio.Play(Clip({}));
    audio.Play(Clip({0.5f}), 0);
    audio.Play(Clip({0.5f}), 1, 0);
    audio.Play(Clip({0.5f}), 1, -1);
    EXPECT_EQ(audio.ActiveVoices(), 0);
    audio.PlayMusic(Clip({}));
    EXPECT_FALSE(audio.MusicPlaying());
    ExpectSamples(Pull(audio, 2), {0, 0});
}

// One voice more than the limit is started. Had the loud first clip survived, the second sample
// would be 0.9 instead of 0.
TEST(AudioMix, TooManyVoicesDropTheOldest) {
    Audio audio;
    audio.Play(Clip({0.9f, 0.9f}));
    for (int i = 0; i < Audio::MaxVoices; ++i) audio.Play(Clip({0.01f}));
    EXPECT_EQ(audio.ActiveVoices(), Audio::MaxVoices);
    ExpectSamples(Pull(audio, 2), {0.01f * Audio::MaxVoices, 0});
}

TEST(AudioDevice, OpensOnTheDummyDriverAndCloses) {
    // Headless machines have no sound card; a driver chosen by the environment still wins.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Audio audio;
    std::string error;
    ASSERT_TRUE(audio.Open(error)) << error;
    EXPECT_TRUE(audio.IsOpen());
    audio.Play(Clip(std::vector<float>(100, 0.1f)));
    audio.Close();
    EXPECT_FALSE(audio.IsOpen());
}

}  // namespace
}  // namespace Ovalisk::Platform
