/*
 * Mixes one-shot voices and a looping track into a mono float buffer that SDL's audio thread
 * requests through Callback. Play and PlayMusic store a clip with a fractional read position and a
 * step per output sample; Mix advances those positions and drops finished voices. The voice list
 * and music state are shared between threads, so each access takes _mutex.
 */
#include "platform/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace Ovalisk::Platform {

Audio::Audio(int sampleRate) : _sampleRate(sampleRate > 0 ? sampleRate : DefaultSampleRate) {}

Audio::~Audio() {
    Close();
}

bool Audio::Open(std::string& error) {
    if (_device != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio init failed: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = _sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &Audio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The final 0 allows no deviation from the requested format, so Callback can count on mono
    // floats at _sampleRate.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = std::string("cannot open the audio device: ") + SDL_GetError();
        // Balances the SDL_InitSubSystem above; after a success, Close does this instead.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    _device = device;
    // SDL opens devices paused, so callbacks start here.
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void Audio::Close() {
    if (_device == 0) return;
    // Returns only once the callback is no longer running, so the destructor can release the
    // members Mix reads.
    SDL_CloseAudioDevice(_device);
    _device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Audio::Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch) {
    // The negated comparisons also reject NaN, which would otherwise end up in the position or the
    // mix.
    if (!clip || clip->Samples().empty() || !(volume > 0) || !(pitch > 0)) return;
    // A 22050 Hz clip at pitch 2 on a 44100 Hz output steps 2 * 22050 / 44100 = 1 clip sample per
    // output sample.
    double step = static_cast<double>(pitch) * clip->SampleRate() / _sampleRate;
    std::lock_guard lock(_mutex);
    // New voices are appended, so the first is the oldest.
    if (_voices.size() >= static_cast<size_t>(MaxVoices)) _voices.erase(_voices.begin());
    _voices.push_back({std::move(clip), 0.0, step, volume});
}

void Audio::PlayMusic(std::shared_ptr<const AudioClip> clip, float volume) {
    std::lock_guard lock(_mutex);
    // Mix reads the clip unchecked while _musicOn is set, so a null or empty clip has to turn the
    // music off.
    if (!clip || clip->Samples().empty()) {
        _musicOn = false;
        _music = {};
        return;
    }
    double step = static_cast<double>(clip->SampleRate()) / _sampleRate;
    _music = {std::move(clip), 0.0, step, std::max(volume, 0.0f)};
    _musicOn = true;
}

void Audio::SetMusicVolume(float volume) {
    std::lock_guard lock(_mutex);
    _music.Volume = std::max(volume, 0.0f);
}

void Audio::StopMusic() {
    std::lock_guard lock(_mutex);
    _musicOn = false;
    _music = {};
}

bool Audio::MusicPlaying() const {
    std::lock_guard lock(_mutex);
    return _musicOn;
}

void Audio::StopAll() {
    std::lock_guard lock(_mutex);
    _voices.clear();
    _musicOn = false;
    _music = {};
}

int Audio::ActiveVoices() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_voices.size());
}

// Linear interpolation between neighbouring samples; past the end a one-shot reads silence and
// music wraps to its start. `position` lies in [0, size).
float Audio::SampleAt(const std::vector<float>& s, double position, bool loop) {
    size_t i = static_cast<size_t>(position);
    float frac = static_cast<float>(position - static_cast<double>(i));
    size_t j = i + 1;
    // For samples {0.4, 0.8} at position 1.25, a one-shot blends towards 0 and gives 0.6, while
    // music blends towards 0.4 and gives 0.7.
    float b = j < s.size() ? s[j] : (loop ? s[0] : 0.0f);
    return s[i] + (b - s[i]) * frac;
}

void Audio::Mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    std::lock_guard lock(_mutex);
    if (_musicOn) {
        const std::vector<float>& s = _music.Clip->Samples();
        double length = static_cast<double>(s.size());
        for (float& o : out) {
            o += SampleAt(s, _music.Position, true) * _music.Volume;
            _music.Position += _music.Step;
            // The overshoot is kept so the loop stays in time: with length 100, 99.5 + 1.5 = 101
            // wraps to 1. fmod also handles a step longer than the whole clip.
            if (_music.Position >= length) _music.Position = std::fmod(_music.Position, length);
        }
    }
    for (Voice& v : _voices) {
        const std::vector<float>& s = v.Clip->Samples();
        double length = static_cast<double>(s.size());
        for (float& o : out) {
            if (v.Position >= length) break;
            o += SampleAt(s, v.Position, false) * v.Volume;
            v.Position += v.Step;
        }
    }
    std::erase_if(_voices,
                  [](const Voice& v) { return v.Position >= static_cast<double>(v.Clip->Samples().size()); });
    // Clamped after summing, since two voices at 0.8 reach 1.6.
    for (float& o : out) o = std::clamp(o, -1.0f, 1.0f);
}

void Audio::Callback(void* self, uint8_t* stream, int bytes) {
    static_cast<Audio*>(self)->Mix(
        std::span<float>(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float)));
}

}  // namespace Ovalisk::Platform
