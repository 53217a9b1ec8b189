/*
 * Builds the sound effects and the music pad as sample buffers from sine and noise formulas, then
 * plays them, mostly with a matching vibration, when the game reports an event. Synth runs a
 * formula over a clip's length, while MakePad fills the longer music buffer itself. The event
 * methods go through Play and Haptic, which read the saved settings on each call; a changed music
 * setting takes effect when ApplyMusic runs.
 */
#include "game/match/Feedback.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "game/progress/Save.h"
#include "platform/Node.h"
#include "platform/Vibration.h"

namespace Ovalisk::Game {

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

double Wave(double hz, double t) { return std::sin(TwoPi * hz * t); }

double SteadySeconds() {
    using namespace std::chrono;
    // This clock is monotonic, so setting the system time cannot stall the slice limit. Its epoch
    // is arbitrary; just the difference of two readings has a meaning.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The noise of the slice sound is fixed, so the clip is the same on every start.
constexpr int32_t SliceNoiseSeed = 1800;

}  // namespace

Feedback* Feedback::I = nullptr;

Feedback* Feedback::Create(Platform::Node& host, Platform::Audio& mixer, UnscaledClock clock,
                           std::optional<Sounds> sounds) {
    // The conditional evaluates one branch, so passing ready clips skips the whole synthesis.
    return host.AddComponent<Feedback>(mixer, std::move(clock), sounds ? std::move(*sounds) : Synthesise());
}

Feedback::Feedback(Platform::Audio& mixer, UnscaledClock clock, Sounds sounds)
    : _mixer(mixer),
      _clock(clock ? std::move(clock) : SteadySeconds),
      _pitchRng(Core::Rng::FromClock()),
      _pop(std::move(sounds.Pop)),
      _slice(std::move(sounds.Slice)),
      _capture(std::move(sounds.Capture)),
      _lost(std::move(sounds.Lost)),
      _click(std::move(sounds.Click)),
      _win(std::move(sounds.Win)),
      _lose(std::move(sounds.Lose)),
      _pad(std::move(sounds.Pad)) {}

Feedback::Sounds Feedback::Synthesise() {
    Sounds s;
    // Since k grows with t, the heard pitch climbs twice as fast as the formula suggests: the
    // phase 520t + 460kt has the slope 520 + 920k, from 520 Hz to about 1440 Hz.
    s.Pop = Synth(0.09f, [](double t, double k) { return Env(k, 0.02, 6) * Wave(520 + 460 * k, t); });
    Core::Rng noise(SliceNoiseSeed);
    // Synth calls the formula once per sample, in order, before it returns. That keeps the
    // captured generator alive and its sequence repeatable.
    s.Slice = Synth(0.16f, [&noise](double t, double k) {
        double a = k < 0.01 ? k / 0.01 : 1.0;
        double n = noise.NextDouble() * 2 - 1;
        return a * 0.35 * std::exp(-4 * k) * Wave(1800 - 1400 * k, t) + a * 0.6 * std::exp(-5 * k) * n;
    });
    s.Capture = Synth(0.32f, [](double t, double k) {
        // Both notes sound while k is between 0.35 and 0.4; the factor 0.45 keeps their sum within
        // 0.9.
        double v = (k < 0.4 ? Wave(660, t) : 0.0) + (k >= 0.35 ? Wave(990, t) : 0.0);
        return Env(k, 0.02, 3) * 0.45 * v;
    });
    s.Lost = Synth(0.3f, [](double t, double k) { return Env(k, 0.02, 3) * 0.5 * Wave(330 - 170 * k, t); });
    s.Click = Synth(0.04f, [](double t, double k) { return 0.5 * Env(k, 0.05, 8) * Wave(1400, t); });
    s.Win = Synth(0.9f, [](double t, double k) {
        static constexpr double Notes[] = {523, 659, 784, 1046};
        // The note changes every 0.2 s. From k = 0.89 on, 4.5k reaches 4, so min holds the last
        // note, which lasts from 0.6 s to the end.
        return Env(k, 0.01, 1.5) * 0.4 * Wave(Notes[std::min(static_cast<int>(4.5 * k), 3)], t);
    });
    s.Lose = Synth(0.9f, [](double t, double k) {
        static constexpr double Notes[] = {392, 330, 262};
        return Env(k, 0.01, 1.2) * 0.4 * Wave(Notes[std::min(static_cast<int>(3.2 * k), 2)], t);
    });
    s.Pad = MakePad();
    return s;
}

void Feedback::Awake() {
    I = this;
    ApplyMusic();
}

void Feedback::OnDestroy() {
    if (I == this) I = nullptr;
    _mixer.StopMusic();
}

Feedback::Clip Feedback::Synth(float duration, const SampleFn& f) {
    // The length is taken in single precision, as the clip tables give their durations.
    const int n = static_cast<int>(duration * static_cast<float>(Rate));
    std::vector<float> samples(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        double k = static_cast<double>(i) / n;
        samples[static_cast<size_t>(i)] = static_cast<float>(std::clamp(f(t, k), -1.0, 1.0));
    }
    return std::make_shared<Platform::AudioClip>(std::move(samples), Rate);
}

double Feedback::Env(double k, double attack, double decay) {
    // The decay also runs during the attack, so the peak lies below 1: attack 0.02 and decay 6
    // give exp(-0.12), about 0.89.
    return (k < attack ? k / attack : 1.0) * std::exp(-k * decay);
}

Feedback::Clip Feedback::MakePad() {
    static constexpr double Chords[4][3] = {
        {110, 164.8, 220}, {98, 146.8, 196}, {87.3, 130.8, 174.6}, {98, 146.8, 196}};
    std::vector<float> samples(PadSamples);
    for (int i = 0; i < PadSamples; ++i) {
        double t = static_cast<double>(i) / PadRate;
        double b = std::fmod(t, 4.0);
        // The clip lasts 352800 / 22050 = 16 s, which gives each of the four chords 4 s.
        const double* chord = Chords[static_cast<int>(t / 4) % 4];
        double s = 0;
        for (int n = 0; n < 3; ++n) s += 0.6 * Wave(chord[n], t) + 0.15 * Wave(2.003 * chord[n], t);
        // The level is zero where a chord begins and close to zero where it ends, so the jump to
        // other frequencies makes no click.
        double fade = std::clamp(b / 0.8, 0.0, 1.0) * std::clamp((4 - b) / 0.8, 0.0, 1.0);
        double swell = 0.8 + 0.2 * std::sin(std::numbers::pi / 2 * t);
        samples[static_cast<size_t>(i)] = static_cast<float>(fade * 0.07 * s * swell);
    }
    return std::make_shared<Platform::AudioClip>(std::move(samples), PadRate);
}

void Feedback::Play(const Clip& clip, float volume, float pitch) {
    if (!Save::Data().sound || !clip) return;
    _mixer.Play(clip, volume, pitch);
}

void Feedback::Click() {
    Play(_click, 0.6f, 1);
    Haptic(10, 60);
}

void Feedback::Connect() { Play(_pop, 0.5f, RandomPitch(0.95, 1.08)); }

void Feedback::Slice() {
    double now = _clock();
    // A refused call leaves _lastSlice alone, so a steady stream of cuts still sounds about every
    // 0.05 s.
    if (now - _lastSlice < SliceInterval) return;
    _lastSlice = now;
    Play(_slice, 0.7f, RandomPitch(0.9, 1.15));
    Haptic(18, 140);
}

void Feedback::Capture(bool byPlayer, bool playerLost) {
    // The player's own capture takes precedence; a capture between other factions stays silent.
    if (byPlayer) {
        Play(_capture, 0.7f, 1);
        Haptic(30, 200);
    } else if (playerLost) {
        Play(_lost, 0.7f, 1);
        Haptic(60, 255);
    }
}

void Feedback::Win() {
    Play(_win, 0.8f, 1);
    Haptic(40, 180);
}

void Feedback::Lose() {
    Play(_lose, 0.8f, 1);
    Haptic(80, 255);
}

void Feedback::Haptic(int ms, int amplitude) {
    if (!Save::Data().haptics || ms < 1 || !_vibrator) return;
    if (!Platform::Vibration::Vibrate(ms, std::clamp(amplitude, 1, 255))) _vibrator = false;
}

void Feedback::ApplyMusic() {
    if (!Save::Data().music) {
        _mixer.StopMusic();
    } else if (!_mixer.MusicPlaying()) {
        _mixer.PlayMusic(_pad, MusicVolume);
    }
}

}  // namespace Ovalisk::Game
