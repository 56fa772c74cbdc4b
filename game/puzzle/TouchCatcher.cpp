/*
 * Compares the finger's position with a base kept between drag events and asks GameManager for at
 * most one slide per event, or turns the building once the state is Win.
 */
#include "game/puzzle/TouchCatcher.h"

#include "game/config/GlobalConfig.h"
#include "game/puzzle/GameManager.h"

namespace Manager {

void TouchCatcher::OnBeginDrag(const engine::PointerEventData& eventData) {
    baseX = eventData.position.x;
    baseY = eventData.position.y;
}

void TouchCatcher::OnDrag(const engine::PointerEventData& eventData) {
    GameManager* manager = GameManager::instance;
    if (!manager) return;
    const glm::vec2 p = eventData.position;
    if (manager->state == GameState::Win) {
        manager->RotateBuilding(eventData.delta.x / -5.0f);
        return;
    }
    // With a threshold of 40 and baseX 300, a finger at 259 gives dx 41 and a left move; at 260
    // nothing happens yet.
    const float t = Config::GlobalConfig::GamePlay().touchCatcherThreshold;
    const float dx = baseX - p.x;
    const float dy = baseY - p.y;
    if (dx > t) {
        baseX = p.x, baseY = p.y;
        manager->MoveSpongeLeft();
    } else if (dx < -t) {
        baseX = p.x, baseY = p.y;
        manager->MoveSpongeRight();
    } else if (dy > t) {
        baseX = p.x, baseY = p.y;
        manager->MoveSpongeDown();
    } else if (dy < -t) {
        baseX = p.x, baseY = p.y;
        manager->MoveSpongeUp();
    }
}

}  // namespace Manager
