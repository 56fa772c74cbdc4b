#include "game/puzzle/Celebration.h"

#include "game/puzzle/BuildingSide.h"
#include "game/puzzle/GameManager.h"

#include "engine/scene/GameObject.h"

namespace Building {

void Celebration::Update() {
    const Manager::GameManager* gm = Manager::GameManager::instance;
    if (!gm) return;
    // A wall is done the moment its change to the next wall starts waiting.
    const bool pending = gm->SideChangePending();
    if (pending && !_pending) {
        const Manager::BuildingSide* wall = gm->CurrentSide();
        engine::ParticleSystem* glints = shine.Get();
        if (wall && glints) {
            // A column of glints at the wall's left edge, just in front of it, crossing to the right.
            const float width = static_cast<float>(wall->sideX);
            const float rows = static_cast<float>(wall->sideY);
            glints->transform().SetPosition({-width * 0.5f, rows * 0.5f - 0.5f, -static_cast<float>(wall->depth) * 0.5f - 0.3f});
            glints->shapeBox = {0.0f, rows, 0.0f};
            glints->startSpeed = width / shineTime;
            glints->startLifetime = shineTime;
            glints->Emit(static_cast<int>(rows * 4.0f));
        }
    }
    _pending = pending;
    const bool won = gm->state == Manager::GameState::Win;
    if (won && !_won) {
        if (engine::ParticleSystem* burst = confetti.Get()) {
            const glm::ivec3 size = gm->Footprint();
            burst->transform().SetPosition({0.0f, static_cast<float>(size.y) + 0.5f, 0.0f});
            burst->shapeBox = {static_cast<float>(size.x), 0.5f, static_cast<float>(size.z)};
            burst->Emit(140);
        }
    }
    _won = won;
}

}  // namespace Building
