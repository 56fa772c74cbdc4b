/*
 * Plays sound effects from a fixed pool of audio sources created in Awake. PlayNewSfx takes a
 * source from the front of the pool, and the Release routine puts it at the back once it has
 * stopped playing. A source is therefore either in the pool and inactive, or out of it and in use.
 */
#include "game/base/AudioManager.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

namespace Manager {

void AudioManager::Awake() {
    Instance = this;
    _mute = false;
    _audioPoolParents = &transform();
    _sfxPool.clear();
    engine::Scene& scene = *gameObject().GetScene();
    for (std::int32_t i = 0; i < sfxPoolCount; ++i) {
        engine::GameObject& object = scene.CreateObject("Sfx", _audioPoolParents);
        auto& source = object.AddComponent<engine::AudioSource>();
        object.SetActive(false);
        _sfxPool.push_back(&source);
    }
}

void AudioManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// The copied pool pointers lead to the original's sources, so they are dropped; Awake fills the
// pool.
void AudioManager::OnCloned(const engine::CloneMap&) {
    _sfxPool.clear();
    _audioPoolParents = nullptr;
}

void AudioManager::PlayNewSfx(const Clip& sfx, float pitch, float vol) {
    if (_mute) return;
    // An effect that finds no free source is skipped, not queued, and the warning is logged only
    // once.
    if (_sfxPool.empty()) {
        if (!_warnedExhausted) {
            _warnedExhausted = true;
            engine::Log::Warning("AudioManager: all {} sources are busy; further effects are skipped until one is free",
                                 sfxPoolCount);
        }
        return;
    }
    engine::AudioSource* source = _sfxPool.front();
    _sfxPool.pop_front();
    source->gameObject().SetActive(true);
    source->clip = sfx;
    source->SetPitch(pitch);
    source->SetVolume(vol);
    source->Play();
    StartRoutine(Release(engine::Ref<engine::AudioSource>(source)));
}

engine::Routine AudioManager::Release(engine::Ref<engine::AudioSource> source) {
    while (source && source->IsPlaying()) co_await engine::NextFrame{};
    if (engine::AudioSource* s = source.Get()) {
        s->gameObject().SetActive(false);
        _sfxPool.push_back(s);
    }
}

// A toggle: it blocks new effects, while those already playing run to their end.
void AudioManager::Mute() { _mute = !_mute; }

}  // namespace Manager
