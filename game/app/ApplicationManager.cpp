#include "game/app/ApplicationManager.h"

#include "engine/log/Log.h"

namespace Manager {

void ApplicationManager::Awake() { instance = this; }

void ApplicationManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ApplicationManager::LevelCompleted(int paintedCells, bool isEpic, int gems) {
    engine::Log::Info("[ApplicationManager] LevelCompleted: {} cells, epic {}, {} gems", paintedCells, isEpic, gems);
    _completions.push_back({paintedCells, isEpic, gems});
}

}  // namespace Manager
