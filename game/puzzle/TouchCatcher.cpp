/*
 * Feeds pointer drags to the play controller. After a win, each event's own movement turns the
 * building; in other states the distance from a stored base is read as a swipe, giving at most one
 * sponge move per event.
 */
#include "game/puzzle/TouchCatcher.h"

#include "game/puzzle/GameManager.h"

#include "engine/input/InputSystem.h"
#include "engine/input/Swipe.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace Manager {

void TouchCatcher::OnBeginDrag(const engine::PointerEventData& eventData) {
    baseX = eventData.position.x;
    baseY = eventData.position.y;
}

void TouchCatcher::OnDrag(const engine::PointerEventData& eventData) {
    GameManager* manager = GameManager::instance;
    if (!manager) return;
    if (manager->state == GameState::Win) {
        // Uses the step since the last event, not the base, so the turn follows the finger: a
        // delta of 50 to the right passes -10.
        manager->RotateBuilding(eventData.delta.x / -5.0f);
        return;
    }
    const glm::vec2 p = eventData.position;
    const float t = engine::InputSystem::SwipeThresholdOf(gameObject().GetScene()->GetWorld());
    const engine::SwipeDirection swipe = engine::Swipe::Read({baseX, baseY}, p, t);
    if (swipe == engine::SwipeDirection::None) return;
    baseX = p.x, baseY = p.y;
    switch (swipe) {
        case engine::SwipeDirection::Left: manager->MoveSpongeLeft(); break;
        case engine::SwipeDirection::Right: manager->MoveSpongeRight(); break;
        case engine::SwipeDirection::Down: manager->MoveSpongeDown(); break;
        case engine::SwipeDirection::Up: manager->MoveSpongeUp(); break;
        case engine::SwipeDirection::None: break;
    }
}

}  // namespace Manager
