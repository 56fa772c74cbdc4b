#include "game/app/ViewManager.h"

#include "game/app/AudioManager.h"
#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <string>

namespace Manager {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void ViewManager::Awake() { Instance = this; }

void ViewManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ViewManager::Update() {
    // A development aid: it must never reach players, whose lose panel would then act on a level
    // state the offer was never meant for.
    if (Config::GlobalConfig::DebugMode() && engine::Input::GetKey(engine::KeyCode::Q)) ShowExtraMovementsPanel();
}

void ViewManager::OnCloned(const engine::CloneMap& map) {
    playBtn = map.Remap(playBtn);
    comingSoon = map.Remap(comingSoon);
    rewardedVideoLoadingPanel = map.Remap(rewardedVideoLoadingPanel);
    rewardedVideoRequestCancellationButton = map.Remap(rewardedVideoRequestCancellationButton);
    skipSideButton = map.Remap(skipSideButton);
    thereIsNoAdText = map.Remap(thereIsNoAdText);
    extraMovementsPanel = map.Remap(extraMovementsPanel);
    extraMovementsFillImage = map.Remap(extraMovementsFillImage);
    youLosePanel = map.Remap(youLosePanel);
    tutorial = map.Remap(tutorial);
    buildingTypeImage = map.Remap(buildingTypeImage);
    buildingTypeText = map.Remap(buildingTypeText);
    transition = map.Remap(transition);
    levelText = map.Remap(levelText);
}

void ViewManager::UpdateLevelText(bool isChallengingLevel) {
    engine::Text* label = levelText.Get();
    if (!label) return;
    const Config::Stats& stats = Config::Stats::Instance();
    label->text = isChallengingLevel ? "challenge " + std::to_string(stats.currentChallengingLevel)
                                     : "Level " + std::to_string(stats.currentLevel);
}

void ViewManager::ShowComingSoon(bool show) {
    SetShown(playBtn, !show);
    SetShown(comingSoon, show);
}

void ViewManager::ShowBuildingType(FacadiaEditor::Scripts::BuildingType type) {
    using FacadiaEditor::Scripts::BuildingType;
    engine::Image* badge = buildingTypeImage.Get();
    if (!badge) return;
    badge->gameObject().SetActive(true);
    badge->sprite = type == BuildingType::Rare ? rareBuildingSprite
                    : type == BuildingType::Epic ? epicBuildingSprite
                                                 : nullptr;
    if (engine::Text* caption = buildingTypeText.Get())
        caption->text = type == BuildingType::Rare ? "Rare" : type == BuildingType::Epic ? "Epic" : "Normal";
}

void ViewManager::HideBuildingType() {
    if (engine::Image* badge = buildingTypeImage.Get()) badge->gameObject().SetActive(false);
}

void ViewManager::ShowTutorial(bool isActive) { SetShown(tutorial, isActive); }

void ViewManager::ShowSkipSideButton() {
    if (engine::Button* b = skipSideButton.Get()) b->gameObject().SetActive(true);
}

void ViewManager::HideSkipSideButton() {
    if (engine::Button* b = skipSideButton.Get()) b->gameObject().SetActive(false);
}

void ViewManager::ShowExtraMovementsPanel() {
    if (engine::Image* fill = extraMovementsFillImage.Get()) fill->SetFillAmount(0.0f);
    SetShown(extraMovementsPanel, true);
    fillStartTime = engine::Time::time();
    StopRoutine(_fillRoutine);
    StopRoutine(_loseTimer);
    _fillRoutine = StartRoutine(FillRoutine());
    _loseTimer = StartRoutine(LoseTimer());
}

engine::Routine ViewManager::FillRoutine() {
    for (;;) {
        engine::Image* fill = extraMovementsFillImage.Get();
        if (!fill || fill->FillAmount() >= 1.0f) co_return;
        const float fraction = (engine::Time::time() - fillStartTime) / Config::GlobalConfig::extraMovementWaitingTime;
        fill->SetFillAmount(std::clamp(fraction, 0.0f, 1.0f));
        co_await engine::WaitForSeconds{0.05f};
    }
}

engine::Routine ViewManager::LoseTimer() {
    co_await engine::WaitForSeconds{Config::GlobalConfig::extraMovementWaitingTime};
    _loseTimer = {};
    ShowYouLosePanel();
}

void ViewManager::HideExtraMovementsPanel() {
    StopRoutine(_loseTimer);
    StopRoutine(_fillRoutine);
    _loseTimer = {};
    _fillRoutine = {};
    if (engine::Image* fill = extraMovementsFillImage.Get()) fill->SetFillAmount(0.0f);
    SetShown(extraMovementsPanel, false);
}

void ViewManager::ShowYouLosePanel() {
    SetShown(youLosePanel, true);
    HideExtraMovementsPanel();
}

void ViewManager::HideYouLosePanel() { SetShown(youLosePanel, false); }

void ViewManager::ShowRewardedVideoLoadingPanel() {
    SetShown(rewardedVideoLoadingPanel, true);
    Invoke(&ViewManager::EnableRewardedVideoRequestCancellationButton, Config::GlobalConfig::rewardedVideoMaxWaitingTime);
}

void ViewManager::EnableRewardedVideoRequestCancellationButton() {
    engine::GameObject* panel = rewardedVideoLoadingPanel.Get();
    if (!panel || !panel->ActiveSelf()) return;
    if (engine::Button* cancel = rewardedVideoRequestCancellationButton.Get()) cancel->interactable = true;
}

void ViewManager::DisableRewardedVideoRequestCancellationButton() {
    if (engine::Button* cancel = rewardedVideoRequestCancellationButton.Get()) cancel->interactable = false;
}

void ViewManager::HideRewardedVideoLoadingPanel() {
    DisableRewardedVideoRequestCancellationButton();
    HideThereIsNoAdText();
    SetShown(rewardedVideoLoadingPanel, false);
}

void ViewManager::ShowThereIsNoAdText() {
    ShowRewardedVideoLoadingPanel();
    SetShown(thereIsNoAdText, true);
    if (engine::Button* cancel = rewardedVideoRequestCancellationButton.Get()) cancel->interactable = true;
}

void ViewManager::HideThereIsNoAdText() { SetShown(thereIsNoAdText, false); }

void ViewManager::ShowTransition(std::function<void()> action, float firstInterval) {
    engine::GameObject* curtain = transition.Get();
    if (!curtain) {
        if (action) action();
        return;
    }
    curtain->SetActive(true);
    engine::Transform& t = curtain->transform();
    auto sound = [] {
        if (AudioManager* audio = AudioManager::Instance) audio->PlayNewSfx(AudioManager::Transition(), 1.0f, 1.0f);
    };
    _seq = engine::Tween::NewSequence();
    _seq.SetLink(*this);
    _seq.AppendInterval(firstInterval);
    _seq.AppendCallback(sound);
    _seq.Append(engine::Tween::MoveLocalY(t, 0.0f, 1.0f).From(4000.0f));
    _seq.AppendCallback([action = std::move(action)] {
        if (action) action();
    });
    _seq.AppendInterval(0.3f);
    _seq.AppendCallback(sound);
    _seq.Append(engine::Tween::MoveLocalY(t, -4000.0f, 1.0f));
    _seq.Play();
}

}  // namespace Manager
