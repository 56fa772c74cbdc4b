#pragma once
// Sound through the page's Web Audio: each clip becomes an AudioBuffer once (its samples copied
// as they are, at their own rate; the browser resamples), each voice a buffer source with its own
// gain, the pitch as the source's playback rate (which changes while it plays). Browsers start
// the audio context suspended until the player first touches the page; voices started before
// that are silent, as on a muted phone, and the game runs the same.

#include "engine/audio/AudioBackend.h"

#include <cstddef>
#include <string>
#include <unordered_map>

namespace facadia::web {

class WebAudioBackend final : public engine::AudioBackend {
public:
    WebAudioBackend();
    ~WebAudioBackend() override;
    WebAudioBackend(const WebAudioBackend&) = delete;
    WebAudioBackend& operator=(const WebAudioBackend&) = delete;

    bool HasDevice() const override { return _open; }
    engine::VoiceId Play(const engine::AudioClip& clip, float pitch, float volume, bool loop) override;
    void Stop(engine::VoiceId voice) override;
    void SetPitch(engine::VoiceId voice, float pitch) override;
    void SetVolume(engine::VoiceId voice, float volume) override;
    void PauseAll(bool paused) override;

private:
    int BufferOf(const engine::AudioClip& clip);

    struct Buffer {
        std::string name;
        std::size_t frames = 0;
        int buffer = 0;
    };
    bool _open = false;
    std::unordered_map<const engine::AudioClip*, Buffer> _buffers;
    engine::VoiceId _next = 0;
};

}  // namespace facadia::web
