#pragma once
// The game's sound effects, synthesised: sine and triangle partials under envelopes, a touch of
// seeded noise where a sound needs breath. Every clip starts and ends with a short fade and is
// peak-normalised to -1 dBFS.

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

inline constexpr int kSampleRate = 44100;
/// Peak level every clip is normalised to, in dBFS.
inline constexpr double kPeakDbfs = -1.0;

struct Sound {
    /// Clip name, as the sound manager's fields call it.
    std::string name;
    std::vector<std::int16_t> samples;  // mono
};

/// Resource path of a clip, without extension.
std::string SoundPath(const std::string& name);
/// Every effect clip.
std::vector<Sound> MakeSounds();
/// A mono 16-bit PCM WAV file of the samples.
std::string EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace assets
