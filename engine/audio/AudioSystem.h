#pragma once
// The world's audio: holds the backend that audio sources play through, and pauses it with the
// application. Without an audio system, or with a backend that has no device, sources still keep
// their time and report whether they play; nothing is heard.

#include "engine/audio/AudioBackend.h"
#include "engine/scene/FrameSystem.h"

#include <memory>

namespace engine {

class World;

class AudioSystem final : public FrameSystem {
public:
    /// An audio system on `backend`; no device when null. Warns once when there is no device.
    explicit AudioSystem(std::shared_ptr<AudioBackend> backend = nullptr);

    /// Adds an audio system on the Late phase (replacing nothing: the first one stays).
    static AudioSystem& Install(World& world, std::shared_ptr<AudioBackend> backend = nullptr);

    /// The backend sources play through.
    AudioBackend& Backend() const { return *_backend; }
    /// Plays through `backend` from now on (no device when null); for the platform layer, which
    /// opens the sound device after the game has made its world. Voices already playing are
    /// not carried over.
    void SetBackend(std::shared_ptr<AudioBackend> backend);
    void OnApplicationPause(bool paused) override { _backend->PauseAll(paused); }

private:
    std::shared_ptr<AudioBackend> _backend;
};

}  // namespace engine
