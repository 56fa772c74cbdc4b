#pragma once
// Saves the preference store after the application's pause and quit callbacks: the engine's own
// flush, so that values written with plain Set calls survive leaving the game. The owner of a
// running game adds it to the world's Late phase (a bare world has none).

#include "engine/scene/FrameSystem.h"

namespace engine {

class PrefsFlushSystem final : public FrameSystem {
public:
    /// Going to the background may be the last chance to write: saves an open store.
    void OnApplicationPause(bool paused) override;
    /// Saves an open store.
    void OnApplicationQuit() override;
};

}  // namespace engine
