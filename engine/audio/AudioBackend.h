#pragma once
// What plays sound: the desktop's mixer, or nothing. Audio sources keep their own time on the game
// clock and only tell the backend to start and stop voices, so a machine without a sound device
// runs the same game, silently.

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A playing sound, as the backend knows it; 0 is "none".
using VoiceId = std::uint64_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// False when there is no sound device: everything else then does nothing.
    virtual bool HasDevice() const = 0;
    /// Starts a voice; 0 when it could not be started.
    virtual VoiceId Play(const AudioClip& clip, float pitch, float volume, bool loop) = 0;
    /// Stops a voice (an unknown or finished one is ignored).
    virtual void Stop(VoiceId voice) = 0;
    /// Changes a playing voice's pitch or volume.
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    /// Pauses or resumes every voice (the application went to the background or came back).
    virtual void PauseAll(bool paused) = 0;
};

/// No sound device.
class NullAudioBackend final : public AudioBackend {
public:
    bool HasDevice() const override { return false; }
    VoiceId Play(const AudioClip&, float, float, bool) override { return 0; }
    void Stop(VoiceId) override {}
    void SetPitch(VoiceId, float) override {}
    void SetVolume(VoiceId, float) override {}
    void PauseAll(bool) override {}
};

/// A device that records what it was asked to do, for tests.
class RecordingAudioBackend final : public AudioBackend {
public:
    struct Call {
        enum Kind { Play, Stop, SetPitch, SetVolume, Pause, Resume } kind;
        VoiceId voice = 0;
        std::string clip;  ///< for Play
        float value = 0.0f;  ///< pitch (Play, SetPitch) or volume (SetVolume)
        float volume = 0.0f;  ///< for Play
        bool loop = false;    ///< for Play
    };

    bool HasDevice() const override { return true; }
    VoiceId Play(const AudioClip& clip, float pitch, float volume, bool loop) override {
        const VoiceId id = ++_next;
        calls.push_back({Call::Play, id, clip.name, pitch, volume, loop});
        return id;
    }
    void Stop(VoiceId voice) override { calls.push_back({Call::Stop, voice, {}, 0.0f, 0.0f, false}); }
    void SetPitch(VoiceId voice, float pitch) override { calls.push_back({Call::SetPitch, voice, {}, pitch, 0.0f, false}); }
    void SetVolume(VoiceId voice, float volume) override { calls.push_back({Call::SetVolume, voice, {}, volume, 0.0f, false}); }
    void PauseAll(bool paused) override { calls.push_back({paused ? Call::Pause : Call::Resume, 0, {}, 0.0f, 0.0f, false}); }

    std::vector<Call> calls;

private:
    VoiceId _next = 0;
};

}  // namespace engine
