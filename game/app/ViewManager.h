#pragma once
// The screen manager: owns the user-interface layer over the building. Other code calls its show
// and hide operations (the play and the meta-game through the interfaces their modules own); the widgets come from the screens' documents and are found by path when
// the scene is built (SceneBuilder), so this holds references and behaviour, no layout.

#include "game/meta/MetaScreens.h"
#include "game/meta/SpongeMenu.h"
#include "game/meta/WOFHandler.h"
#include "game/puzzle/BuildingType.h"
#include "game/puzzle/PlayScreens.h"

#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetFinder.h"
#include "engine/ui/WidgetTable.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Manager {


class ViewManager final : public engine::ComponentOf<ViewManager>, public PlayScreens, public MetaScreens {
public:
    static inline ViewManager* Instance = nullptr;

    /// Whether the decline control may appear on the win panel (set by `ShowClaimButton`).
    bool showNoThanks = false;
    /// Game time (seconds) at which the extra-moves countdown started.
    float fillStartTime = 0.0f;
    engine::Ref<engine::GameObject> splashObject;
    engine::Ref<engine::RectTransform> mainViewObject;
    engine::Ref<engine::GameObject> playBtn;
    engine::Ref<engine::GameObject> comingSoon;
    engine::Ref<engine::GameObject> setting;
    engine::Ref<engine::GameObject> EscapeWarning;
    engine::Ref<engine::GameObject> rewardedVideoLoadingPanel;
    engine::Ref<engine::Button> rewardedVideoRequestCancellationButton;
    engine::Ref<engine::Image> exclamationMarkOverToolsButton;
    engine::Ref<engine::Button> skipSideButton;
    engine::Ref<engine::GameObject> thereIsNoAdText;
    engine::Ref<engine::GameObject> challenginLevelsMenu;
    engine::Ref<engine::GameObject> extraMovementsPanel;
    engine::Ref<engine::Image> extraMovementsFillImage;
    engine::Ref<engine::GameObject> youLosePanel;
    engine::Ref<engine::RectTransform> winObject;
    /// Plain reward display of the win panel; the claim controls sit in it.
    engine::Ref<engine::GameObject> rewardObject;
    /// Reward amount on the win panel (the reward flow counts it up).
    engine::Ref<engine::Text> levelReward;
    /// Claim control shown before the video request has answered; starts hidden, only ever hidden.
    engine::Ref<engine::Button> winLoadingClaimButton;
    engine::Ref<engine::Button> winClaimButton;
    engine::Ref<engine::Button> winAdButton;
    /// Caption of the claim-with-video control.
    engine::Ref<engine::Text> multiplierText;
    engine::Ref<engine::Button> noThanksButton;
    /// The win panel's line that sets the player's slides beside the level's fewest.
    engine::Ref<engine::Text> parText;
    /// The wheel shown on the win panel for epic buildings.
    engine::Ref<WOFHandler> wof;
    engine::Ref<engine::GameObject> tutorial;
    engine::Ref<engine::Image> buildingTypeImage;
    engine::Ref<engine::Text> buildingTypeText;
    std::shared_ptr<const engine::Sprite> rareBuildingSprite;
    std::shared_ptr<const engine::Sprite> epicBuildingSprite;
    engine::Ref<SpongeMenu> spongeMenu;
    /// The transition curtain.
    engine::Ref<engine::GameObject> transition;
    engine::Ref<engine::Text> gemCount;
    /// The gem beside the counter, where the gem bursts fly to.
    engine::Ref<engine::RectTransform> gemCounterIcon;
    engine::Ref<engine::Text> levelText;
    /// Gem burst shown when gems are credited; one system, moved and re-tuned per use.
    engine::Ref<engine::ParticleSystem> gemParticle;
    /// Praise burst in the interface layer.
    engine::Ref<engine::ParticleSystem> praiseParticle;

    /// A document of the screens and where the fields above find their widgets in it.
    struct Document {
        std::string_view path;
        engine::WidgetTable<ViewManager> widgets;
    };
    /// Every document the screens are made of, with its table (ViewManagerDocuments.cpp): the
    /// same rows bind a fresh copy and remap a copied screen manager.
    static const std::vector<Document>& Documents();
    /// Binds the widgets of the document `find` looks in (named by its path).
    void Bind(const engine::WidgetFinder& find);

    /// Registers as the instance.
    void Awake() override;
    void OnDestroy() override;
    /// Points the widget references at the copied ones.
    void OnCloned(const engine::CloneMap& map) override;

    /// The development key: holding Q opens the extra-moves offer, only while DebugMode is on.
    void Update() override;

    /// Shows the splash screen.
    void ShowSplash();
    /// Hides the splash screen.
    void HideSplash();
    /// Hides the transition curtain.
    void HideTransition();
    /// Gem counter := the controller's balance.
    void UpdateGemText();
    /// Level caption: "Level " and the saved level, or "challenge " and the challenging level.
    void UpdateLevelText(bool isChallengingLevel = false) override;
    /// The coming-soon sign instead of the play button when `show`, the play button otherwise.
    void ShowComingSoon(bool show = true) override;
    /// Hides the play control and the coming-soon sign: the level could not be loaded just now.
    void ShowLevelUnavailable() override;
    /// The rarity badge with its picture and caption ("Rare", "Epic").
    void ShowBuildingType(FacadiaEditor::Scripts::BuildingType type) override;
    /// Hides the rarity badge.
    void HideBuildingType();
    /// Shows or hides the swipe hint.
    void ShowTutorial(bool isActive) override;
    /// Shows the control that offers to paint the current wall by a video.
    void ShowSkipSideButton();
    /// Hides that control.
    void HideSkipSideButton() override;
    /// Enables the attention image over the shop control (its object stays active).
    void ShowExclamationMark() override;
    /// Disables the attention image.
    void HideExclamationMark() override;
    /// State := EscapeWarning, then the quit confirmation shown.
    void ShowEscapeWarning();
    /// State := Main, then the quit confirmation hidden.
    void HideEscapeWarning();
    /// State := Setting, then the settings panel shown.
    void ShowSetting();
    /// State := Main, then the settings panel hidden.
    void HideSetting();
    /// Opens the sponge shop.
    void ShowSpongeMenu();
    /// Closes the sponge shop.
    void HideSpongeMenu();
    /// Initialises the sponge shop.
    void InitSpongeMenu();
    /// Shows the challenging-levels menu scrolled to the last unlocked level.
    void ShowChallengingLevelsMenu() override;
    /// Hides the challenging-levels menu.
    void HideChallengingLevelsMenu() override;
    /// The main screen: banner, panels closed, captions, offline gift, pending reward, the next
    /// level prepared for preview, the record saved.
    void ShowMainView() override;
    /// Main screen root shown at full scale; swipe hint hidden.
    void ShowMainObject();
    /// Main screen root zoomed out of view over one second; swipe hint shown.
    void HideMainObject();
    /// The win panel for `reward` gems, with the wheel instead of the plain reward when `withWOF`.
    void ShowWinObject(int reward, bool withWOF);
    /// Hides the win panel.
    void HideWinObject();
    /// The claim-with-video control when `withAd`, the plain pulsing claim control otherwise.
    void ShowClaimButton(bool withAd) override;
    /// Makes the claim, claim-with-video and decline controls interactable.
    void ActiveClaim();
    /// Hides the claim, claim-with-video and decline controls.
    void InactiveClaim() override;
    /// The decline control shown exactly when `showNoThanks`.
    void ShowNoThanks();
    /// The gem burst of `amount` gems from `target`, after `interval` seconds: the gems fly into
    /// the counter.
    void EmitGem(int amount, engine::RectTransform* target, float interval = 0.0f) override;
    /// The praise burst (50 particles) at `position`.
    void ShowPraiseParticle(glm::vec3 position) override;
    /// Nothing: the level map is not opened by code.
    void ShowMap() {}
    /// Nothing: the level map is not closed by code.
    void HideMap() {}
    /// The extra-moves offer: a ring that fills over the waiting time, then the lose panel.
    void ShowExtraMovementsPanel() override;
    /// Hides the offer and stops its countdown and lose timer.
    void HideExtraMovementsPanel() override;
    /// Shows the lose panel and closes the offer.
    void ShowYouLosePanel() override;
    /// Hides the lose panel.
    void HideYouLosePanel() override;
    /// Shows the waiting panel; its cancel control becomes usable after the maximum wait.
    void ShowRewardedVideoLoadingPanel() override;
    /// Makes the cancel control usable if the waiting panel is shown.
    void EnableRewardedVideoRequestCancellationButton();
    /// Makes the cancel control unusable.
    void DisableRewardedVideoRequestCancellationButton();
    /// Disables the cancel control and hides the notice and the waiting panel.
    void HideRewardedVideoLoadingPanel() override;
    /// The waiting panel with the no-ad notice, its cancel control usable at once.
    void ShowThereIsNoAdText() override;
    /// Hides the no-ad notice.
    void HideThereIsNoAdText();
    /// Covers the screen with the curtain, runs `action` while covered, then uncovers.
    void ShowTransition(std::function<void()> action, float firstInterval = 0.0f) override;

    engine::Ref<engine::Text> LevelRewardLabel() const override { return levelReward; }

    /// The transition in progress (or the last one).
    const engine::Sequence& CurrentTransition() const { return _seq; }

private:
    engine::Routine FillRoutine();
    engine::Routine PunchCounterWhenGemsLand(float landAfter, float landingFor);
    engine::Routine LoseTimer();

    engine::RoutineHandle _loseTimer;
    engine::RoutineHandle _fillRoutine;
    engine::RoutineHandle _noThanksCall;
    engine::RoutineHandle _counterPunch;
    // The win card's own count up to the reward it offers.
    engine::RoutineHandle _rewardCount;
    int _cardReward = 0;
    void SettleRewardCount();
    engine::Sequence _seq;
};

}  // namespace Manager
