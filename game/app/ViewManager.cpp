#include "game/app/ViewManager.h"

#include "engine/scene/GameObject.h"

namespace Manager {

ViewManager* ViewManager::Instance = nullptr;

void ViewManager::Awake() { Instance = this; }

void ViewManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ViewManager::HideRewardedVideoLoadingPanel() {
    if (engine::GameObject* panel = rewardedVideoLoadingPanel.Get()) panel->SetActive(false);
}

}  // namespace Manager
