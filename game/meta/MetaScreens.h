#pragma once
// What the meta-game (rewards, wheel, shop mark, menus) asks of the screens above it: the gem and
// praise bursts, the win panel's claim controls and amount, the attention mark, the menus, the
// advert notices, the curtain. The screen manager implements it (game/app/ViewManager).

#include "game/base/Connected.h"

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <glm/vec3.hpp>

#include <functional>

namespace Manager {

class MetaScreens : public Connected<MetaScreens> {
public:
    virtual ~MetaScreens() = default;

    /// The gem burst of `amount` gems from `target`, after `interval` seconds.
    virtual void EmitGem(int amount, engine::RectTransform* target, float interval) = 0;
    /// The praise burst at `position`.
    virtual void ShowPraiseParticle(glm::vec3 position) = 0;
    /// The claim-with-video control when `withAd`, the plain claim control otherwise.
    virtual void ShowClaimButton(bool withAd) = 0;
    /// Hides the claim controls.
    virtual void InactiveClaim() = 0;
    /// The win panel's reward amount, which the reward flow counts up.
    virtual engine::Ref<engine::Text> LevelRewardLabel() const = 0;
    /// The attention mark over the shop control.
    virtual void ShowExclamationMark() = 0;
    /// Hides the attention mark.
    virtual void HideExclamationMark() = 0;
    /// Hides the skip-wall control.
    virtual void HideSkipSideButton() = 0;
    /// The panel that waits for a rewarded video.
    virtual void ShowRewardedVideoLoadingPanel() = 0;
    /// Hides the waiting panel and its notice.
    virtual void HideRewardedVideoLoadingPanel() = 0;
    /// The waiting panel with the no-advert notice.
    virtual void ShowThereIsNoAdText() = 0;
    /// The main screen.
    virtual void ShowMainView() = 0;
    /// The challenging-levels menu.
    virtual void ShowChallengingLevelsMenu() = 0;
    /// Hides the challenging-levels menu.
    virtual void HideChallengingLevelsMenu() = 0;
    /// Covers the screen with the curtain, runs `action` while covered, then uncovers.
    virtual void ShowTransition(std::function<void()> action, float firstInterval) = 0;
};

}  // namespace Manager
