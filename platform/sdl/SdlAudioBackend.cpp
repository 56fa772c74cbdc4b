/*
 * Plays audio clips as numbered voices on SDL_mixer's channels. Open must succeed before Play will
 * start anything; Play then has the clip resampled to 16-bit stereo at the device rate, reuses
 * that result for later plays, and records the voice in the slot of the channel it got. The other
 * calls look the voice up by its id, so an id that is no longer in a slot is ignored. Everything
 * mixed passes through a limiter on its way to the device.
 */
#include "platform/sdl/SdlAudioBackend.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace facadia::sdl {

// Undoes the headroom set by the master volume and turns down what would then exceed kCeiling.
// Both channels share one gain, which keeps the stereo balance, and `_gain` carries over between
// calls so that buffer edges are not heard.
void MixLimiter::Process(std::int16_t* samples, std::size_t count) {
    constexpr float kMakeUp = 1.0f / kHeadroom;
    // Per stereo frame at 44.1 kHz: 1 - exp(-1 / (0.06 s x 44,100)).
    constexpr float kRecovery = 0.00038f;
    for (std::size_t i = 0; i + 1 < count; i += 2) {
        const float left = static_cast<float>(samples[i]) * kMakeUp;
        const float right = static_cast<float>(samples[i + 1]) * kMakeUp;
        const float peak = std::max(std::abs(left), std::abs(right));
        // Recovery is gradual: after 0.06 s (2,646 frames) about 37 % of the distance to full gain
        // is left. The drop below is immediate, so the loud frame itself is already held.
        _gain += (1.0f - _gain) * kRecovery;
        if (peak * _gain > kCeiling) _gain = kCeiling / peak;
        samples[i] = static_cast<std::int16_t>(std::lround(left * _gain));
        samples[i + 1] = static_cast<std::int16_t>(std::lround(right * _gain));
    }
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!_open) return;
    // The mixer reads the limiter and the chunks' samples while it plays, so the hook goes and the
    // channels halt before any samples are released.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (Voice& v : _channels) v = {};
    _chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

// ALSA prints its device probing to standard error (eight lines on a machine without a sound
// card) before SDL answers; the game says what matters in one line of its own. Standard error is
// pointed at /dev/null while the audio opens.
class QuietStandardError {
public:
    QuietStandardError() {
        // Text already buffered goes to the real standard error before the descriptor changes.
        std::fflush(stderr);
        _saved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Without a saved copy there would be no way back, so the stream is then left as it is.
        if (_saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        if (_saved < 0) return;
        // Flushed while still redirected, or text buffered meanwhile would appear after the
        // restore.
        std::fflush(stderr);
        ::dup2(_saved, STDERR_FILENO);
        ::close(_saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int _saved = -1;
};

}  // namespace

bool SdlAudioBackend::Open(std::string& error) {
    // Lives until the function returns, so failed attempts are silenced too.
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        // The destructor does nothing unless `_open` is set, so the subsystem is closed here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    Mix_MasterVolume(static_cast<int>(std::lround(MixLimiter::kHeadroom * MIX_MAX_VOLUME)));
    // The hook keeps a pointer to `_limiter` and gets a length in bytes: 4,096 bytes are 2,048
    // samples, or 1,024 stereo frames.
    Mix_SetPostMix(
        [](void* limiter, Uint8* stream, int bytes) {
            static_cast<MixLimiter*>(limiter)->Process(reinterpret_cast<std::int16_t*>(stream),
                                                       static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
        },
        &_limiter);
    _open = true;
    return true;
}

// Interpolates linearly between neighbouring source frames. The pitch's sign is dropped, so a
// negative pitch plays forwards.
std::vector<std::int16_t> SdlAudioBackend::Resample(const engine::AudioClip& clip, float pitch) {
    const auto& in = clip.Samples();
    const int channels = std::max(1, clip.Channels());
    const std::size_t frames = in.size() / static_cast<std::size_t>(channels);
    const double speed = std::fabs(static_cast<double>(pitch));
    if (frames == 0 || clip.SampleRate() <= 0 || speed < 1e-3) return {};
    // Source frames advanced per output frame.
    const double step = static_cast<double>(clip.SampleRate()) * speed / kRate;
    // A clip at half of kRate with pitch 1 has a step of 0.5, so 100 source frames become 200.
    const auto outFrames = static_cast<std::size_t>(static_cast<double>(frames) / step);
    std::vector<std::int16_t> out(outFrames * 2);
    const auto sample = [&](std::size_t frame, int channel) {
        // The remainder sends a mono clip to both sides; of more than two channels the first two
        // are heard.
        return static_cast<double>(in[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel % channels)]);
    };
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto f = std::min(static_cast<std::size_t>(at), frames - 1);
        const std::size_t g = std::min(f + 1, frames - 1);
        const double t = at - static_cast<double>(f);
        for (int c = 0; c < 2; ++c) {
            const double v = sample(f, c) + (sample(g, c) - sample(f, c)) * t;
            out[i * 2 + static_cast<std::size_t>(c)] = static_cast<std::int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
        }
    }
    return out;
}

std::shared_ptr<SdlAudioBackend::Chunk> SdlAudioBackend::ChunkFor(const engine::AudioClip& clip, float pitch) {
    // Pitch is rounded to hundredths to share chunks: 1.234 gives key 123 and is resampled at
    // 1.23. Below 0.005 the key is 0, which yields no samples and so no chunk.
    const int key = static_cast<int>(std::lround(std::fabs(pitch) * 100.0f));
    auto& slot = _chunks[{&clip, key}];
    if (slot) return slot;
    auto chunk = std::make_shared<Chunk>();
    chunk->samples = Resample(clip, static_cast<float>(key) / 100.0f);
    if (chunk->samples.empty()) return nullptr;
    // SDL_mixer does not copy these samples, so the vector must stay unchanged for as long as the
    // chunk plays.
    chunk->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(chunk->samples.data()),
                                     static_cast<Uint32>(chunk->samples.size() * sizeof(std::int16_t)));
    if (!chunk->chunk) return nullptr;
    slot = chunk;
    return slot;
}

int SdlAudioBackend::Channel(engine::VoiceId voice) const {
    if (voice == 0) return -1;
    for (int c = 0; c < kChannels; ++c)
        if (_channels[c].id == voice) return c;
    return -1;
}

engine::VoiceId SdlAudioBackend::Play(const engine::AudioClip& clip, float pitch, float volume, bool loop) {
    if (!_open) return 0;
    auto chunk = ChunkFor(clip, pitch);
    if (!chunk) return 0;
    // -1 takes any free channel; when all are busy the call fails and the sound is dropped.
    const int channel = Mix_PlayChannel(-1, chunk->chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (_paused) Mix_Pause(channel);
    // The slot shares ownership of the chunk, which keeps its samples alive during playback.
    _channels[channel] = {++_next, &clip, chunk, pitch, volume, loop, SDL_GetTicks()};
    return _next;
}

void SdlAudioBackend::Stop(engine::VoiceId voice) {
    const int c = Channel(voice);
    if (c < 0) return;
    Mix_HaltChannel(c);
    _channels[c] = {};
}

void SdlAudioBackend::SetVolume(engine::VoiceId voice, float volume) {
    const int c = Channel(voice);
    if (c < 0) return;
    _channels[c].volume = volume;
    Mix_Volume(c, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::SetPitch(engine::VoiceId voice, float pitch) {
    const int c = Channel(voice);
    if (c < 0 || !IsPlaying(voice) || _channels[c].pitch == pitch) return;
    Voice v = _channels[c];
    Mix_HaltChannel(c);
    _channels[c] = {};
    // Go on at the new speed from where the old one had got to, on the same voice.
    auto chunk = ChunkFor(*v.clip, pitch);
    if (!chunk) return;
    // Clip time, not wall time: 3 s at pitch 2 are 6 s of clip, which in a 4 s clip is position 2
    // s.
    const double played = (SDL_GetTicks() - v.startedAt) / 1000.0 * std::fabs(v.pitch);
    const double length = v.clip->Length();
    const double from = length > 0.0 ? std::fmod(played, length) : 0.0;
    const auto skipFrames = static_cast<std::size_t>(from / length * static_cast<double>(chunk->samples.size() / 2));
    auto rest = std::make_shared<Chunk>();
    rest->samples.assign(chunk->samples.begin() + static_cast<std::ptrdiff_t>(std::min(skipFrames * 2, chunk->samples.size())),
                         chunk->samples.end());
    if (rest->samples.empty() && !v.loop) return;
    // A looping voice goes on with the whole clip once the rest has played.
    auto& use = v.loop || rest->samples.empty() ? chunk : rest;
    if (use == rest)
        rest->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(rest->samples.data()),
                                        static_cast<Uint32>(rest->samples.size() * sizeof(std::int16_t)));
    if (!use->chunk) return;
    const int channel = Mix_PlayChannel(c, use->chunk, v.loop ? -1 : 0);
    if (channel < 0) return;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(v.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    v.chunk = use;
    v.pitch = pitch;
    // Dated back so that elapsed time times the new pitch gives `from` again: 2 s at pitch 0.5
    // puts the start 4,000 ms ago.
    v.startedAt = SDL_GetTicks() - static_cast<std::uint32_t>(from / std::max(1e-3, std::fabs(static_cast<double>(pitch))) * 1000.0);
    _channels[channel] = v;
}

void SdlAudioBackend::PauseAll(bool paused) {
    // Kept even while closed, since Play reads it to start new voices paused.
    _paused = paused;
    if (!_open) return;
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

bool SdlAudioBackend::IsPlaying(engine::VoiceId voice) const {
    const int c = Channel(voice);
    // A finished voice stays in its slot until the channel is reused, so the mixer is asked as
    // well. A paused channel still counts as playing.
    return c >= 0 && Mix_Playing(c) != 0;
}

int SdlAudioBackend::ChannelOf(engine::VoiceId voice) const { return IsPlaying(voice) ? Channel(voice) : -1; }

}  // namespace facadia::sdl
