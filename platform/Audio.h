#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/AudioClip.h"

namespace Ovalisk::Platform {

// The sound mixer on SDL audio: any number of one-shot voices (volume, pitch) over one looping
// music source, mixed to mono and clamped to -1..1. Mix() is the whole mixing step, so it can be
// driven without a device; once Open() succeeds SDL's audio thread calls it.
class Audio {
public:
    static constexpr int DefaultSampleRate = 44100;
    // Beyond this many voices the oldest one stops for the newest.
    static constexpr int MaxVoices = 32;

    explicit Audio(int sampleRate = DefaultSampleRate);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the default output device (SDL converts from mono float at our rate to what the
    // device takes). False and a message when there is none.
    bool Open(std::string& error);
    void Close();
    bool IsOpen() const { return _device != 0; }
    int SampleRate() const { return _sampleRate; }

    // Plays the clip once over whatever plays. Pitch scales the playback rate (2 = an octave
    // up, half as long); volume and pitch at or below 0, or an empty clip, play nothing.
    void Play(std::shared_ptr<const AudioClip> clip, float volume = 1, float pitch = 1);
    // Loops the clip as the music, replacing any music, starting from its beginning.
    void PlayMusic(std::shared_ptr<const AudioClip> clip, float volume = 1);
    void SetMusicVolume(float volume);
    void StopMusic();
    bool MusicPlaying() const;
    void StopAll();
    int ActiveVoices() const;

    // Fills `out` with the next out.size() samples of the mix.
    void Mix(std::span<float> out);

private:
    struct Voice {
        std::shared_ptr<const AudioClip> Clip;
        double Position;  // in clip samples
        double Step;      // clip samples per output sample
        float Volume;
    };
    static void Callback(void* self, uint8_t* stream, int bytes);
    static float SampleAt(const std::vector<float>& s, double position, bool loop);

    int _sampleRate;
    uint32_t _device = 0;
    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    Voice _music{};
    bool _musicOn = false;
};

}  // namespace Ovalisk::Platform
