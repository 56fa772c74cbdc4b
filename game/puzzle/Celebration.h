#pragma once
// What the scene does when a wall is done and when the building is won, as presentation only: a
// shine of glints sweeping across the finished wall while it still faces the camera, and a burst
// of confetti over the roof when the last wall is done. It watches the play controller and
// changes nothing of play.

#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace Building {

class Celebration final : public engine::ComponentOf<Celebration> {
public:
    /// The glints of the shine (scene).
    engine::Ref<engine::ParticleSystem> shine;
    /// The confetti (scene).
    engine::Ref<engine::ParticleSystem> confetti;
    /// Seconds the shine takes to cross a wall.
    float shineTime = 0.45f;

    void Update() override;

private:
    bool _pending = false;
    bool _won = false;
};

}  // namespace Building
