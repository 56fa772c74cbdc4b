#pragma once
// Sound through SDL_mixer: each engine voice plays on a mixer channel (the game's pool of audio
// sources maps onto the channels), with its volume and looping. SDL_mixer 2.6 cannot change
// pitch, so a voice at a pitch other than 1 plays a copy of its clip resampled to that speed; a
// pitch change while a voice plays restarts it at the new pitch from where it had got to.
//
// Without a sound device (no card, a dummy driver) `Open` fails and the game runs silently: the
// engine's audio system logs that once.
//
// The mixer sums its channels into 16 bits and clips what goes over, so the mix keeps headroom
// (`MixLimiter`): several effects at their peaks add up without reaching full scale.

#include "engine/audio/AudioBackend.h"

#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace facadia::sdl {

/// The last stage of the mix. Every channel plays `kHeadroom` of its volume; the sum is brought
/// back up by the inverse and held under `kCeiling` by a limiter that turns the gain down at once
/// where a peak would pass it and lets it recover over about 60 ms, so a burst of effects (the
/// count-in rings a chime for every gem) gets quieter for a moment instead of clipping.
class MixLimiter {
public:
    /// The share of its volume a channel is mixed at (the mixer's master volume).
    static constexpr float kHeadroom = 0.25f;
    /// The highest sample the mix sends out: -1 dBFS.
    static constexpr float kCeiling = 0.891f * 32767.0f;

    /// Interleaved stereo 16-bit samples, in place.
    void Process(std::int16_t* samples, std::size_t count);

private:
    float _gain = 1.0f;
};

class SdlAudioBackend final : public engine::AudioBackend {
public:
    static constexpr int kChannels = 32;
    static constexpr int kRate = 44100;

    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    /// Opens the sound device; false (with the reason in `error`) when there is none.
    bool Open(std::string& error);

    bool HasDevice() const override { return _open; }
    engine::VoiceId Play(const engine::AudioClip& clip, float pitch, float volume, bool loop) override;
    void Stop(engine::VoiceId voice) override;
    void SetPitch(engine::VoiceId voice, float pitch) override;
    void SetVolume(engine::VoiceId voice, float volume) override;
    void PauseAll(bool paused) override;

    /// The voice is still sounding on its channel.
    bool IsPlaying(engine::VoiceId voice) const;
    /// The channel a playing voice is on (-1 when it is not playing).
    int ChannelOf(engine::VoiceId voice) const;
    /// The clip as the mixer plays it at `pitch`: stereo 16-bit at the device rate, resampled so
    /// that it lasts length / |pitch|.
    static std::vector<std::int16_t> Resample(const engine::AudioClip& clip, float pitch);

private:
    struct Chunk {
        Chunk() = default;
        Chunk(const Chunk&) = delete;
        Chunk& operator=(const Chunk&) = delete;
        ~Chunk() {
            if (chunk) Mix_FreeChunk(chunk);
        }
        std::vector<std::int16_t> samples;  // the mixer plays from here; it does not copy
        Mix_Chunk* chunk = nullptr;
    };
    struct Voice {
        engine::VoiceId id = 0;
        const engine::AudioClip* clip = nullptr;
        std::shared_ptr<Chunk> chunk;
        float pitch = 1.0f;
        float volume = 1.0f;
        bool loop = false;
        std::uint32_t startedAt = 0;  // SDL ticks
    };
    std::shared_ptr<Chunk> ChunkFor(const engine::AudioClip& clip, float pitch);
    int Channel(engine::VoiceId voice) const;

    bool _open = false;
    bool _paused = false;
    // Runs on the mixer's thread, and only there once the device is open.
    MixLimiter _limiter;
    engine::VoiceId _next = 0;
    Voice _channels[kChannels];
    // Converted clips by clip and pitch (in hundredths).
    std::map<std::pair<const engine::AudioClip*, int>, std::shared_ptr<Chunk>> _chunks;
};

}  // namespace facadia::sdl
