#include "game/app/ApplicationManager.h"

#include "engine/log/Log.h"

namespace Manager {

std::vector<std::string> ApplicationManager::Settings::AttributionIds() const {
    return {adLoadedA, adLoadedB, adClosedA,  adClosedB,  adOpenedA,  adOpenedB,  bannerOpenedA, bannerOpenedB, adErrorA,
            adErrorB,  level6A,   level6B,    level11A,   level11B,   level21A,   level21B,      level51A,      level51B};
}

void ApplicationManager::Awake() { instance = this; }
void ApplicationManager::Start() {}
void ApplicationManager::Update() {}
void ApplicationManager::OnApplicationPause(bool) {}
void ApplicationManager::OnApplicationQuit() {}

void ApplicationManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ApplicationManager::LevelCompleted(int paintedCells, bool isEpic, int gems) {
    engine::Log::Info("[ApplicationManager] LevelCompleted: {} cells, epic {}, {} gems", paintedCells, isEpic, gems);
    _completions.push_back({paintedCells, isEpic, gems});
}

}  // namespace Manager
