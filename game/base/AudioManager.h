#pragma once
// The one player of short sound effects: a fixed pool of audio sources made at creation, each
// effect taking a source from the pool and giving it back once its clip has ended. It also holds
// the game's effect clips, which other code names through the static properties, and a mute
// switch that is never saved.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <deque>
#include <memory>

namespace Manager {

class AudioManager final : public engine::ComponentOf<AudioManager> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static inline AudioManager* Instance = nullptr;

    std::int32_t sfxPoolCount = 40;
    Clip sideComplete, button, wofArrow, wofAppear, wofSelected, win, transition, gemCollected, spongeMove, levelStart;

    /// Registers as the instance and makes the pool of inactive sources.
    void Awake() override;
    void OnDestroy() override;
    /// The copy starts with its own empty pool (made when it wakes).
    void OnCloned(const engine::CloneMap& map) override;

    /// Plays one effect on a pooled source, unless muted. With every source busy the effect is
    /// skipped (a warning once per run).
    void PlayNewSfx(const Clip& sfx, float pitch = 1.0f, float vol = 1.0f);
    /// Toggles the mute switch; effects already playing finish.
    void Mute();
    bool Muted() const { return _mute; }
    /// Idle sources in the pool.
    int IdleSources() const { return static_cast<int>(_sfxPool.size()); }
    /// The idle sources, next to be used first.
    const std::deque<engine::AudioSource*>& Pool() const { return _sfxPool; }

    /// The clips of the registered manager (null without one).
    static Clip SideComplete() { return Instance ? Instance->sideComplete : nullptr; }
    static Clip Button() { return Instance ? Instance->button : nullptr; }
    static Clip WofArrow() { return Instance ? Instance->wofArrow : nullptr; }
    static Clip WofAppear() { return Instance ? Instance->wofAppear : nullptr; }
    static Clip WofSelected() { return Instance ? Instance->wofSelected : nullptr; }
    static Clip Win() { return Instance ? Instance->win : nullptr; }
    static Clip Transition() { return Instance ? Instance->transition : nullptr; }
    static Clip GemCollected() { return Instance ? Instance->gemCollected : nullptr; }
    static Clip SpongeMove() { return Instance ? Instance->spongeMove : nullptr; }
    static Clip LevelStart() { return Instance ? Instance->levelStart : nullptr; }

private:
    engine::Routine Release(engine::Ref<engine::AudioSource> source);

    engine::Transform* _audioPoolParents = nullptr;
    // The sources are children of this object and live as long as it does.
    std::deque<engine::AudioSource*> _sfxPool;
    bool _mute = false;
    static inline bool _warnedExhausted = false;
};

}  // namespace Manager
