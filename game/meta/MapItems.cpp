#include "game/meta/MapItems.h"

#include "game/meta/Map.h"
#include "game/meta/MetaShell.h"
#include "game/puzzle/GameManager.h"

#include "engine/log/Log.h"

namespace Manager {

void MapItems::StartThisLevel() {
    if (GameManager* game = GameManager::instance) game->Init(levelId, false);
    engine::Log::Info("{}", levelId);
    if (MetaShell* app = MetaShell::Current()) app->StartLevelRequest();
    // The level plays over the main screen: the map must not stay on top of it.
    Map::Hide();
}

}  // namespace Manager
