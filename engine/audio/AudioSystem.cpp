/*
 * Holds the backend that audio sources play through. A null backend is replaced by
 * NullAudioBackend, both at construction and in SetBackend, so _backend can be used without a null
 * check.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace engine {

AudioSystem::AudioSystem(std::shared_ptr<AudioBackend> backend)
    : _backend(backend ? std::move(backend) : std::make_shared<NullAudioBackend>()) {
    if (!_backend->HasDevice()) Log::Warning("Audio: no sound device; the game runs silently");
}

AudioSystem& AudioSystem::Install(World& world, std::shared_ptr<AudioBackend> backend) {
    // A backend passed for a world that already has a system is ignored.
    if (auto* existing = world.GetSystem<AudioSystem>()) return *existing;
    return world.AddSystem<AudioSystem>(FramePhase::Late, std::move(backend));
}

}  // namespace engine

namespace engine {

void AudioSystem::SetBackend(std::shared_ptr<AudioBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
    if (!_backend->HasDevice()) Log::Warning("Audio: no sound device; the game runs silently");
}

}  // namespace engine
