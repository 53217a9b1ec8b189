#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "core/Rng.h"
#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/Component.h"

namespace Ovalisk::Platform {
class Node;
}

namespace Ovalisk::Game {

// The game's sound and vibration. Every sound is synthesised once at start-up from closed
// formulas (the game ships no audio files); the player's settings switch effects, music and
// vibration. One persistent component, reached through I.
class Feedback : public Platform::Component {
public:
    using Clip = std::shared_ptr<const Platform::AudioClip>;
    // A sample as a function of the time t in seconds and the position k (0..1) in the clip.
    using SampleFn = std::function<double(double t, double k)>;
    // Unscaled seconds; the slice sound's rate limit is measured on it.
    using UnscaledClock = std::function<double()>;

    static constexpr int Rate = 44100;
    static constexpr int PadRate = 22050;
    static constexpr int PadSamples = 352800;
    static constexpr float MusicVolume = 0.35f;
    static constexpr double SliceInterval = 0.05;

    // Every clip of the game, as made at start-up.
    struct Sounds {
        Clip Pop, Slice, Capture, Lost, Click, Win, Lose, Pad;
    };

    // The one instance, or nullptr before start-up; callers check it.
    static Feedback* I;

    // Adds the component to `host`; the sounds play on `mixer`, which must outlive it. The clips
    // are synthesised here unless they are given (made beforehand on another thread).
    static Feedback* Create(Platform::Node& host, Platform::Audio& mixer, UnscaledClock clock = {},
                            std::optional<Sounds> sounds = std::nullopt);

    Feedback(Platform::Audio& mixer, UnscaledClock clock, Sounds sounds);

    void Click();
    void Connect();
    void Slice();
    void Capture(bool byPlayer, bool playerLost);
    void Win();
    void Lose();
    void Haptic(int ms, int amplitude);
    void Play(const Clip& clip, float volume, float pitch);
    void ApplyMusic();

    static Clip Synth(float duration, const SampleFn& f);
    static double Env(double k, double attack, double decay);
    static Clip MakePad();
    // Every clip from its formula; touches nothing shared, so it may run on any thread.
    static Sounds Synthesise();

    const Clip& Pop() const { return _pop; }
    const Clip& SliceClip() const { return _slice; }
    const Clip& CaptureClip() const { return _capture; }
    const Clip& Lost() const { return _lost; }
    const Clip& ClickClip() const { return _click; }
    const Clip& WinClip() const { return _win; }
    const Clip& LoseClip() const { return _lose; }
    const Clip& Pad() const { return _pad; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float RandomPitch(double lo, double hi) { return static_cast<float>(_pitchRng.Range(lo, hi)); }

    Platform::Audio& _mixer;
    UnscaledClock _clock;
    Core::Rng _pitchRng;
    Clip _pop, _slice, _capture, _lost, _click, _win, _lose, _pad;
    double _lastSlice = -1e9;
    // A vibrator that failed once stays off until the game restarts; sound goes on.
    bool _vibrator = true;
};

}  // namespace Ovalisk::Game
