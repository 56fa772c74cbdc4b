#pragma once
// A sound in memory: interleaved signed 16-bit samples. Its length is what the headless audio
// source counts against game time.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string clipName, int rate, int channelCount, std::vector<std::int16_t> data)
        : name(std::move(clipName)), _sampleRate(rate), _channels(channelCount), _samples(std::move(data)) {}

    std::string name;

    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    const std::vector<std::int16_t>& Samples() const { return _samples; }
    /// Length in seconds at pitch 1.
    double Length() const {
        if (_sampleRate <= 0 || _channels <= 0) return 0.0;
        return static_cast<double>(_samples.size()) / (static_cast<double>(_sampleRate) * _channels);
    }

private:
    int _sampleRate = 0;
    int _channels = 0;
    std::vector<std::int16_t> _samples;
};

}  // namespace engine
