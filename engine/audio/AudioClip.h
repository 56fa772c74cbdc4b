#pragma once
// A sound in memory: interleaved signed 16-bit samples. Its length is what the headless audio
// source counts against game time.
//
// A loaded sound knows its format and length at once but decodes its samples only when something
// first asks for them (a mixer preparing it, a test): a run that never plays a sound aloud never
// pays for its samples. Clips are used from the game's thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class AudioClip {
public:
    /// Makes the samples of a sound whose decoding was put off; `frames * channels` of them.
    using Decoder = std::function<std::vector<std::int16_t>()>;

    AudioClip() = default;
    AudioClip(std::string clipName, int rate, int channelCount, std::vector<std::int16_t> data)
        : name(std::move(clipName)), _sampleRate(rate), _channels(channelCount),
          _frames(channelCount > 0 ? data.size() / static_cast<std::size_t>(channelCount) : 0),
          _samples(std::move(data)) {}
    /// A sound of `frameCount` frames whose samples `decode` makes on first use.
    AudioClip(std::string clipName, int rate, int channelCount, std::size_t frameCount, Decoder decode)
        : name(std::move(clipName)), _sampleRate(rate), _channels(channelCount), _frames(frameCount),
          _decoder(std::move(decode)) {}

    std::string name;

    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    /// Interleaved samples, `Frames() * Channels()` of them (decoded now if they were put off).
    const std::vector<std::int16_t>& Samples() const {
        if (_decoder) {
            Decoder decode = std::move(_decoder);
            _decoder = nullptr;
            _samples = decode();
            _samples.resize(_frames * static_cast<std::size_t>(_channels > 0 ? _channels : 0), 0);
        }
        return _samples;
    }
    /// Whether the samples are in memory (false while their decoding is put off).
    bool SamplesDecoded() const { return !_decoder; }
    /// Frames (one sample per channel) in the sound.
    std::size_t Frames() const { return _frames; }
    /// Length in seconds at pitch 1.
    double Length() const {
        if (_sampleRate <= 0 || _channels <= 0) return 0.0;
        return static_cast<double>(_frames) / static_cast<double>(_sampleRate);
    }

private:
    int _sampleRate = 0;
    int _channels = 0;
    std::size_t _frames = 0;
    mutable Decoder _decoder;
    mutable std::vector<std::int16_t> _samples;
};

}  // namespace engine
