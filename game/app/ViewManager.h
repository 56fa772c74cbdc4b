#pragma once
// The screen manager: owns the user-interface layer over the building. Other code calls its show
// and hide operations; the widgets are scene objects set when the scene is built.
//
// This holds the operations the puzzle calls: the play button and coming-soon sign, the level
// caption, the swipe hint, the building-type badge, the skip-wall control, the extra-moves offer
// with its countdown and the lose panel, the rewarded-video waiting panel with its no-ad notice,
// and the transition curtain.

#include "game/puzzle/BuildingType.h"

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>
#include <memory>

namespace Manager {

class ViewManager final : public engine::ComponentOf<ViewManager> {
public:
    static inline ViewManager* Instance = nullptr;

    /// Game time (seconds) at which the extra-moves countdown started.
    float fillStartTime = 0.0f;
    engine::Ref<engine::GameObject> playBtn;
    engine::Ref<engine::GameObject> comingSoon;
    engine::Ref<engine::GameObject> rewardedVideoLoadingPanel;
    engine::Ref<engine::Button> rewardedVideoRequestCancellationButton;
    engine::Ref<engine::Button> skipSideButton;
    engine::Ref<engine::GameObject> thereIsNoAdText;
    engine::Ref<engine::GameObject> extraMovementsPanel;
    engine::Ref<engine::Image> extraMovementsFillImage;
    engine::Ref<engine::GameObject> youLosePanel;
    engine::Ref<engine::GameObject> tutorial;
    engine::Ref<engine::Image> buildingTypeImage;
    engine::Ref<engine::Text> buildingTypeText;
    std::shared_ptr<const engine::Sprite> rareBuildingSprite;
    std::shared_ptr<const engine::Sprite> epicBuildingSprite;
    /// The transition curtain.
    engine::Ref<engine::GameObject> transition;
    engine::Ref<engine::Text> levelText;

    /// Registers as the instance.
    void Awake() override;
    void OnDestroy() override;
    /// Points the widget references at the copied ones.
    void OnCloned(const engine::CloneMap& map) override;

    /// Level caption: "Level " and the saved level, or "challenge " and the challenging level.
    void UpdateLevelText(bool isChallengingLevel = false);
    /// The coming-soon sign instead of the play button when `show`, the play button otherwise.
    void ShowComingSoon(bool show = true);
    /// The rarity badge with its picture and caption ("Rare", "Epic").
    void ShowBuildingType(FacadiaEditor::Scripts::BuildingType type);
    /// Hides the rarity badge.
    void HideBuildingType();
    /// Shows or hides the swipe hint.
    void ShowTutorial(bool isActive);
    /// Shows the control that offers to paint the current wall by a video.
    void ShowSkipSideButton();
    /// Hides that control.
    void HideSkipSideButton();
    /// The extra-moves offer: a ring that fills over the waiting time, then the lose panel.
    void ShowExtraMovementsPanel();
    /// Hides the offer and stops its countdown and lose timer.
    void HideExtraMovementsPanel();
    /// Shows the lose panel and closes the offer.
    void ShowYouLosePanel();
    /// Hides the lose panel.
    void HideYouLosePanel();
    /// Shows the waiting panel; its cancel control becomes usable after the maximum wait.
    void ShowRewardedVideoLoadingPanel();
    /// Makes the cancel control usable if the waiting panel is shown.
    void EnableRewardedVideoRequestCancellationButton();
    /// Makes the cancel control unusable.
    void DisableRewardedVideoRequestCancellationButton();
    /// Disables the cancel control and hides the notice and the waiting panel.
    void HideRewardedVideoLoadingPanel();
    /// The waiting panel with the no-ad notice, its cancel control usable at once.
    void ShowThereIsNoAdText();
    /// Hides the no-ad notice.
    void HideThereIsNoAdText();
    /// Covers the screen with the curtain, runs `action` while covered, then uncovers.
    void ShowTransition(std::function<void()> action, float firstInterval = 0.0f);

    /// The transition in progress (or the last one).
    const engine::Sequence& CurrentTransition() const { return _seq; }

private:
    engine::Routine FillRoutine();
    engine::Routine LoseTimer();

    engine::RoutineHandle _loseTimer;
    engine::RoutineHandle _fillRoutine;
    engine::Sequence _seq;
};

}  // namespace Manager
