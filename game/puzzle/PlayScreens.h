#pragma once
// What the play (the controller and the hint) asks of the screens above it: the level's captions,
// the panels a level opens and closes, the advert notices, the curtain. The screen manager
// implements it (game/app/ViewManager).

#include "game/base/Connected.h"
#include "game/puzzle/BuildingType.h"

#include <functional>

namespace Manager {

class PlayScreens : public Connected<PlayScreens> {
public:
    virtual ~PlayScreens() = default;

    /// Level caption: the saved level, or the challenging level when `isChallengingLevel`.
    virtual void UpdateLevelText(bool isChallengingLevel) = 0;
    /// The coming-soon sign instead of the play control when `show`, the play control otherwise.
    virtual void ShowComingSoon(bool show) = 0;
    /// Neither the play control nor the coming-soon sign: the level cannot be loaded just now.
    virtual void ShowLevelUnavailable() = 0;
    /// The rarity badge of `type`.
    virtual void ShowBuildingType(FacadiaEditor::Scripts::BuildingType type) = 0;
    /// Shows or hides the swipe hint.
    virtual void ShowTutorial(bool isActive) = 0;
    /// Hides the skip-wall control.
    virtual void HideSkipSideButton() = 0;
    /// The extra-moves offer.
    virtual void ShowExtraMovementsPanel() = 0;
    /// Hides the extra-moves offer and stops its countdown.
    virtual void HideExtraMovementsPanel() = 0;
    /// The lose panel.
    virtual void ShowYouLosePanel() = 0;
    /// Hides the lose panel.
    virtual void HideYouLosePanel() = 0;
    /// The panel that waits for a rewarded video.
    virtual void ShowRewardedVideoLoadingPanel() = 0;
    /// The waiting panel with the no-advert notice.
    virtual void ShowThereIsNoAdText() = 0;
    /// The main screen.
    virtual void ShowMainView() = 0;
    /// The challenging-levels menu.
    virtual void ShowChallengingLevelsMenu() = 0;
    /// Covers the screen with the curtain, runs `action` while covered, then uncovers.
    virtual void ShowTransition(std::function<void()> action, float firstInterval) = 0;
};

}  // namespace Manager
