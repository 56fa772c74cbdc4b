/*
 * Drives the game's screen layer through widget references that may be empty, so an absent widget
 * makes its step a no-op rather than a crash. A return to the main screen goes through
 * ShowMainView, which closes the other panels, sets the state back to Main and prepares the saved
 * level. Timed effects run as routines whose handles are kept in fields: showing a panel again
 * stops the earlier routine before starting a new one, and hiding or claiming stops what is
 * pending. The rewarded-video callback and the delayed decline control reach the manager through
 * Instance or a Ref, so they do nothing once it is gone.
 */
#include "game/app/ViewManager.h"

#include "game/app/ApplicationManager.h"
#include "game/app/WinPanel.h"
#include "game/base/AudioManager.h"
#include "game/base/Utility.h"
#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/meta/ChallengingLevelsMenu.h"
#include "game/meta/OfflineGift.h"
#include "game/meta/RewardHandler.h"
#include "game/puzzle/GameManager.h"
#include "game/services/VextAd.h"

#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <string>

namespace Manager {

namespace {

// A GameObject reference matches this overload exactly and so wins over the template below, which
// switches the object that owns a component.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
    if (T* c = component.Get()) c->gameObject().SetActive(shown);
}

// Without an ApplicationManager the state change is dropped, and the caller still shows or hides
// its panel.
void SetState(State state) {
    if (ApplicationManager* app = ApplicationManager::instance) app->state = state;
}

void Play(const AudioManager::Clip& clip) {
    if (AudioManager* audio = AudioManager::Instance) audio->PlayNewSfx(clip, 1.0f, 1.0f);
}

// A reward multiplier of 3 gives "Claim X3". The configuration is read on each call, so a changed
// placement shows the next time the win panel opens.
std::string ClaimCaption() { return "Claim X" + std::to_string(Config::GlobalConfig::Advertisement().winMultiplyRewarded.reward); }

}  // namespace

void ViewManager::Awake() {
    Instance = this;
    // The callback captures nothing and looks Instance up when it fires, so it acts on whichever
    // manager is registered at that moment.
    VextAd::OnRewardedShowStarts = [] {
        if (Instance) Instance->HideRewardedVideoLoadingPanel();
    };
}

void ViewManager::OnDestroy() {
    // A manager that is no longer the registered one must leave both Instance and the callback
    // alone, since they now serve its successor.
    if (Instance != this) return;
    Instance = nullptr;
    VextAd::OnRewardedShowStarts = nullptr;
}

void ViewManager::Update() {
    // A development aid kept from players: on a normal level the lose panel it leads to would
    // retry the level as a challenging one.
    if (engine::Input::GetKey(engine::KeyCode::Q) && Config::GlobalConfig::DebugMode()) ShowExtraMovementsPanel();
}

void ViewManager::OnCloned(const engine::CloneMap& map) {
    // Without this the copy would go on driving the widgets of the screens it was copied from.
    for (const Document& document : Documents()) document.widgets.Remap(*this, map);
    // Made by the panels that build themselves, not found in a document of the screens.
    challenginLevelsMenu = map.Remap(challenginLevelsMenu);
    wof = map.Remap(wof);
    spongeMenu = map.Remap(spongeMenu);
}

void ViewManager::ShowSplash() { SetShown(splashObject, true); }

void ViewManager::HideSplash() { SetShown(splashObject, false); }

void ViewManager::HideTransition() { SetShown(transition, false); }

void ViewManager::UpdateGemText() {
    engine::Text* label = gemCount.Get();
    ApplicationManager* app = ApplicationManager::instance;
    if (label && app) label->text = std::to_string(app->Gem());
}

void ViewManager::UpdateLevelText(bool isChallengingLevel) {
    engine::Text* label = levelText.Get();
    if (!label) return;
    const Config::Stats& stats = Config::Stats::Instance();
    label->text = isChallengingLevel ? "challenge " + std::to_string(stats.currentChallengingLevel)
                                     : "Level " + std::to_string(stats.currentLevel);
}

// Exactly one of the two is visible after this call, whereas ShowLevelUnavailable leaves neither.
void ViewManager::ShowComingSoon(bool show) {
    SetShown(playBtn, !show);
    SetShown(comingSoon, show);
}

void ViewManager::ShowLevelUnavailable() {
    SetShown(playBtn, false);
    SetShown(comingSoon, false);
}

void ViewManager::ShowBuildingType(FacadiaEditor::Scripts::BuildingType type) {
    using FacadiaEditor::Scripts::BuildingType;
    engine::Image* badge = buildingTypeImage.Get();
    if (!badge) return;
    badge->gameObject().SetActive(true);
    // Only Rare and Epic have a picture. For other types the sprite is cleared, so the picture of
    // an earlier building does not stay beside the caption "Normal".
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

void ViewManager::ShowExclamationMark() {
    if (engine::Image* mark = exclamationMarkOverToolsButton.Get()) mark->enabled = true;
}

void ViewManager::HideExclamationMark() {
    if (engine::Image* mark = exclamationMarkOverToolsButton.Get()) mark->enabled = false;
}

void ViewManager::ShowEscapeWarning() {
    SetState(State::EscapeWarning);
    SetShown(EscapeWarning, true);
}

// The state becomes Main whether or not the warning was open. ShowMainView relies on this, as it
// calls this and HideSetting without checking the current state.
void ViewManager::HideEscapeWarning() {
    SetState(State::Main);
    SetShown(EscapeWarning, false);
}

void ViewManager::ShowSetting() {
    SetState(State::Setting);
    SetShown(setting, true);
}

void ViewManager::HideSetting() {
    SetState(State::Main);
    SetShown(setting, false);
}

void ViewManager::ShowSpongeMenu() {
    if (SpongeMenu* shop = spongeMenu.Get()) shop->Show();
}

void ViewManager::HideSpongeMenu() {
    if (SpongeMenu* shop = spongeMenu.Get()) shop->Hide();
}

void ViewManager::InitSpongeMenu() {
    if (SpongeMenu* shop = spongeMenu.Get()) shop->Init();
}

void ViewManager::ShowChallengingLevelsMenu() {
    SetShown(challenginLevelsMenu, true);
    ChallengingLevelsMenu::MoveContentPanelToLastActiveLevel();
}

void ViewManager::HideChallengingLevelsMenu() { SetShown(challenginLevelsMenu, false); }

void ViewManager::ShowMainView() {
    VextAd::Banner::Show(Config::GlobalConfig::Advertisement().mainBanner);
    HideEscapeWarning();
    HideWinObject();
    HideSpongeMenu();
    ShowMainObject();
    UpdateLevelText();
    HideBuildingType();
    HideSetting();
    RewardHandler* rewards = RewardHandler::Instance;
    // The gift is offered only when a RewardHandler exists and reports it as not collected;
    // without a handler it is switched off.
    if (OfflineGift* gift = OfflineGift::Instance) gift->SetOfflineGiftActive(rewards && !rewards->OfflineGiftCollected());
    if (rewards) rewards->AddRemainingReward();
    if (GameManager* game = GameManager::instance) game->Init(Config::Stats::Instance().currentLevel, false);
    // Saving comes last, so that changes the steps above made to the record are included.
    Config::Stats::Save();
}

namespace {

// The main screen stays active while a level is played, zoomed out of view: it must not take a
// press meant for the level (a second Play, the shop over the wall) from the moment it leaves.
void TakePresses(engine::RectTransform& root, bool take) {
    // The CanvasGroup is added on first use and reused afterwards, so the document of the main
    // screen need not contain one.
    engine::GameObject& object = root.gameObject();
    engine::CanvasGroup* group = object.GetComponent<engine::CanvasGroup>();
    if (!group) group = &object.AddComponent<engine::CanvasGroup>();
    group->interactable = take;
    group->blocksRaycasts = take;
}

}  // namespace

void ViewManager::ShowMainObject() {
    if (engine::RectTransform* root = mainViewObject.Get()) {
        root->gameObject().SetActive(true);
        TakePresses(*root, true);
        // A zoom still running would carry the screen away again.
        engine::Tween::Kill(root->transform());
        root->transform().SetLocalScale(glm::vec3(1.0f));
    }
    ShowTutorial(false);
}

// The object stays active and only grows to seven times its size, so presses are turned off before
// the zoom starts rather than when it ends. ShowMainObject undoes all of this: presses, zoom and
// swipe hint.
void ViewManager::HideMainObject() {
    if (engine::RectTransform* root = mainViewObject.Get()) {
        TakePresses(*root, false);
        engine::Tween::Kill(root->transform());
        engine::Tween::Scale(root->transform(), glm::vec3(7.0f, 7.0f, 0.0f), 1.0f).SetLink(*this);
    }
    ShowTutorial(true);
}

// Fills in the whole card before activating it in the last step. Which claim control appears is
// not decided here but by ShowClaimButton; this method only makes the controls pressable and times
// the decline control.
void ViewManager::ShowWinObject(int reward, bool withWOF) {
    VextAd::Banner::Hide();
    if (engine::Text* caption = multiplierText.Get()) caption->text = ClaimCaption();
    ActiveClaim();
    if (engine::RectTransform* root = winObject.Get()) {
        engine::Transform& t = root->transform();
        engine::Tween::Kill(t);
        // The card starts at three times its size and shrinks to normal within one second. The
        // earlier tween is killed first, or two tweens would set the same scale when the panel is
        // reopened quickly.
        t.SetLocalScale({3.0f, 3.0f, 0.0f});
        engine::Tween::Scale(t, glm::vec3(1.0f, 1.0f, 0.0f), 1.0f).SetLink(*this);
    }
    // The claim controls sit under this object, so with the wheel they are out of sight too,
    // whatever their own active flags say.
    SetShown(rewardObject, !withWOF);
    // The card counts its reward up as it comes in (the wheel's levels show no plain reward).
    StopRoutine(_rewardCount);
    // Must be set before the branch below, because SettleRewardCount writes this field into the
    // label.
    _cardReward = reward;
    if (withWOF) SettleRewardCount();
    else _rewardCount = StartRoutine(RewardHandler::CountLabel(levelReward, 0, reward));
    if (engine::Text* par = parText.Get()) {
        const GameManager* game = GameManager::instance;
        // A wall painted by the skip-wall offer took no slides: there is nothing to compare.
        par->text = game && !game->WallPaintedForPlayer() ? WinPanel::ParLine(game->SlidesThisLevel(), game->Par()) : "";
        // An empty line is hidden altogether. That happens without a GameManager, without a par,
        // or after the skip-wall offer.
        par->gameObject().SetActive(!par->text.empty());
    }
    SetShown(wof, withWOF);
    if (withWOF) {
        if (WOFHandler* wheel = wof.Get()) wheel->Init();
        Play(AudioManager::WofAppear());
    } else {
        Play(AudioManager::Win());
    }
    // The decline control starts hidden on every card. A call still pending from an earlier card
    // is stopped, or it would reveal the control before this card's own delay has passed.
    SetShown(noThanksButton, false);
    StopRoutine(_noThanksCall);
    // ShowNoThanks reads showNoThanks only when the delay ends, so ShowClaimButton may still set
    // the flag after this method has returned. The Ref turns the call into a no-op if the manager
    // is destroyed meanwhile.
    _noThanksCall = StartRoutine(Utility::Delayed([self = engine::Ref<ViewManager>(*this)] {
        if (ViewManager* v = self.Get()) v->ShowNoThanks();
    }, static_cast<float>(Config::GlobalConfig::Advertisement().noThanksDelayTime)));
    SetShown(winObject, true);
}

void ViewManager::HideWinObject() {
    StopRoutine(_rewardCount);
    _rewardCount = {};
    SetShown(winObject, false);
}

// The count is stopped before the final amount is written; otherwise its next step would overwrite
// the label with a smaller number.
void ViewManager::SettleRewardCount() {
    StopRoutine(_rewardCount);
    _rewardCount = {};
    if (engine::Text* amount = levelReward.Get()) amount->text = std::to_string(_cardReward);
}

// Declining is only offered against a video: with the plain claim control the flag is false, and
// the delayed ShowNoThanks keeps the decline control hidden.
void ViewManager::ShowClaimButton(bool withAd) {
    showNoThanks = withAd;
    SetShown(winLoadingClaimButton, false);
    SetShown(winClaimButton, !withAd);
    if (!withAd)
        if (engine::Button* claim = winClaimButton.Get()) Utility::PulseAnimation(claim->transform());
    SetShown(winAdButton, withAd);
}

// Restores interactability only. Visibility is left to ShowClaimButton and ShowNoThanks, just as
// InactiveClaim changes visibility and not this flag.
void ViewManager::ActiveClaim() {
    for (const auto* control : {&winClaimButton, &winAdButton, &noThanksButton})
        if (engine::Button* b = control->Get()) b->interactable = true;
}

void ViewManager::InactiveClaim() {
    // The claim is made: the decline control's delayed call must not bring it back, or a press
    // on it would claim a second time.
    StopRoutine(_noThanksCall);
    _noThanksCall = {};
    showNoThanks = false;
    // What is claimed is the whole reward: the card shows it, counted or not.
    SettleRewardCount();
    for (const auto* control : {&winClaimButton, &winAdButton, &noThanksButton}) SetShown(*control, false);
}

void ViewManager::ShowNoThanks() { SetShown(noThanksButton, showNoThanks); }

// One particle system serves every burst, so position, target, delay and rate are set again each
// time. Without a target the burst starts from where it last was; without a counter icon the gems
// do not home and no punch follows.
void ViewManager::EmitGem(int amount, engine::RectTransform* target, float interval) {
    engine::ParticleSystem* burst = gemParticle.Get();
    if (!burst) return;
    if (target) burst->transform().SetPosition(target->transform().Position());
    const engine::RectTransform* counter = gemCounterIcon.Get();
    burst->homing = counter != nullptr;
    if (counter) burst->homeTo = counter->transform().Position();
    burst->startDelay = interval;
    // The amount sets the emission rate, not an exact number of gems, and small amounts are raised
    // to the minimum. With a minimum of 10, an amount of 4 emits at 10 and an amount of 25 at 25.
    burst->rateOverTime = static_cast<float>(std::max(amount, Config::GlobalConfig::Instance().minEmissionGem));
    burst->Play();
    if (counter) {
        StopRoutine(_counterPunch);
        // The first gem lands one lifetime after the burst begins, and landings go on for as long
        // as gems were emitted. With an interval of 0.5, a lifetime of 1 and a duration of 2
        // seconds, the punch starts at 1.5 and ends at 3.5.
        _counterPunch = StartRoutine(PunchCounterWhenGemsLand(interval + burst->startLifetime, burst->duration));
    }
}

engine::Routine ViewManager::PunchCounterWhenGemsLand(float landAfter, float landingFor) {
    co_await engine::WaitForSeconds{landAfter};
    // The wait is over, so the handle is cleared; a later EmitGem then has no pending punch to
    // stop.
    _counterPunch = {};
    if (engine::RectTransform* icon = gemCounterIcon.Get()) {
        // Passing true completes a punch that is still running instead of leaving the icon at an
        // in-between scale, from which the new punch would start.
        engine::Tween::Kill(icon->transform(), true);
        engine::Tween::PunchScale(icon->transform(), glm::vec3(0.3f, 0.3f, 0.0f), landingFor, 6, 0.5f).SetLink(*this);
    }
}

void ViewManager::ShowPraiseParticle(glm::vec3 position) {
    engine::ParticleSystem* burst = praiseParticle.Get();
    if (!burst) return;
    burst->transform().SetPosition(position);
    burst->Emit(50);
}

void ViewManager::ShowExtraMovementsPanel() {
    // The ring must be emptied before FillRoutine starts, because that routine ends at once when
    // it finds a full ring.
    if (engine::Image* fill = extraMovementsFillImage.Get()) fill->SetFillAmount(0.0f);
    SetShown(extraMovementsPanel, true);
    fillStartTime = engine::Time::time();
    // Calling this while the offer is open restarts the wait from zero: both routines are
    // replaced, so only one lose timer is ever pending.
    StopRoutine(_fillRoutine);
    StopRoutine(_loseTimer);
    _fillRoutine = StartRoutine(FillRoutine());
    _loseTimer = StartRoutine(LoseTimer());
}

// Derives the fill from the time elapsed rather than adding steps, so late wake-ups do not slow
// the ring. With a waiting time of 5 seconds, 2 seconds in gives 0.4; past the end the value is
// clamped to 1 and the next pass ends the routine.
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
    // Cleared first because ShowYouLosePanel leads to HideExtraMovementsPanel, which stops
    // _loseTimer, and that would be the routine running right now.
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

// Closing the offer also stops the lose timer, so a direct call is not followed by a second one
// when the wait would have run out.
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
    // The delayed call is not cancelled when the waiting panel closes, so a closed panel is
    // recognised here and the cancel control stays unusable for the next wait.
    if (!panel || !panel->ActiveSelf()) return;
    if (engine::Button* cancel = rewardedVideoRequestCancellationButton.Get()) cancel->interactable = true;
}

void ViewManager::DisableRewardedVideoRequestCancellationButton() {
    if (engine::Button* cancel = rewardedVideoRequestCancellationButton.Get()) cancel->interactable = false;
}

// Also reached through the callback set in Awake when a rewarded video starts to show.
void ViewManager::HideRewardedVideoLoadingPanel() {
    DisableRewardedVideoRequestCancellationButton();
    HideThereIsNoAdText();
    SetShown(rewardedVideoLoadingPanel, false);
}

// Builds on the waiting panel, but enables its cancel control directly: no video is coming, so
// there is no wait to sit out.
void ViewManager::ShowThereIsNoAdText() {
    ShowRewardedVideoLoadingPanel();
    SetShown(thereIsNoAdText, true);
    if (engine::Button* cancel = rewardedVideoRequestCancellationButton.Get()) cancel->interactable = true;
}

void ViewManager::HideThereIsNoAdText() { SetShown(thereIsNoAdText, false); }

void ViewManager::ShowTransition(std::function<void()> action, float firstInterval) {
    engine::GameObject* curtain = transition.Get();
    // With no curtain the action still has to run, since callers put the actual screen change in
    // it; it then runs at once, ignoring firstInterval.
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
    // The action is moved into the callback because it runs long after this function and its
    // parameter are gone.
    _seq.AppendCallback([action = std::move(action)] {
        if (action) action();
    });
    _seq.AppendInterval(0.3f);
    _seq.AppendCallback(sound);
    _seq.Append(engine::Tween::MoveLocalY(t, -4000.0f, 1.0f));
    _seq.Play();
}

}  // namespace Manager
