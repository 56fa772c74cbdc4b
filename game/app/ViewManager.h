#pragma once
// The screen manager: owns the UI layer drawn over the building and its show and hide operations.

#include "engine/scene/Component.h"

namespace Manager {

class ViewManager final : public engine::ComponentOf<ViewManager> {
public:
    /// The screen manager; set when the component wakes, cleared when it is destroyed.
    static ViewManager* Instance;

    /// The panel shown while a rewarded video is requested.
    engine::Ref<engine::GameObject> rewardedVideoLoadingPanel;

    void Awake() override;
    void OnDestroy() override;

    /// Hides the waiting panel for rewarded videos.
    void HideRewardedVideoLoadingPanel();
};

}  // namespace Manager
