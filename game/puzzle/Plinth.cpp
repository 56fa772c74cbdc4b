#include "game/puzzle/Plinth.h"

#include "game/puzzle/GameManager.h"

#include "engine/scene/GameObject.h"

namespace Building {

void Plinth::Update() {
    const Manager::GameManager* gm = Manager::GameManager::instance;
    if (!gm || gm->Footprint() == _footprint) return;
    _footprint = gm->Footprint();
    // Lying flat: its height is the building's depth.
    transform().SetLocalScale({perCell * static_cast<float>(_footprint.x) + extra,
                               perCell * static_cast<float>(_footprint.z) + extra, 1.0f});
}

}  // namespace Building
