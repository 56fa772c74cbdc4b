#pragma once
// The ad facade's scene presence: delivers an answer 0.1 s of game time after it was given.

#include "game/services/VextAd.h"

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

class VextAd::AdMono final : public engine::ComponentOf<VextAd::AdMono> {
public:
    /// How long a deferred answer waits, in seconds of game time.
    static constexpr float kDelaySeconds = 0.1f;

    /// Calls `callback(arg)` after the delay; nothing without a callback.
    void Call(ResultCallback callback, bool arg);

private:
    engine::Routine DoDelayCall(ResultCallback callback, bool arg);
};
