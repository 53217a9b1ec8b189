#pragma once

#include <vector>

namespace Ovalisk::Platform {

// Mono sound samples in -1..1 at a sample rate; the game synthesises these at start-up.
class AudioClip {
public:
    AudioClip(std::vector<float> samples, int sampleRate)
        : _samples(std::move(samples)), _sampleRate(sampleRate > 0 ? sampleRate : 1) {}

    const std::vector<float>& Samples() const { return _samples; }
    int SampleRate() const { return _sampleRate; }
    float Duration() const { return static_cast<float>(_samples.size()) / static_cast<float>(_sampleRate); }

private:
    std::vector<float> _samples;
    int _sampleRate;
};

}  // namespace Ovalisk::Platform
