#include "game/meta/RewardHandler.h"

#include "game/app/ApplicationManager.h"
#include "game/base/AudioManager.h"
#include "game/app/ViewManager.h"
#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/meta/ExclamationMarkHandler.h"
#include "game/meta/OfflineGift.h"
#include "game/meta/WOFHandler.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/HintController.h"
#include "game/services/VextAd.h"
#include "game/services/VextAnalytics.h"

#include "engine/log/Log.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>
#include <string>

namespace Manager {

namespace {

using Placements = Config::GlobalConfig::Data::Advertisement;
using RewardedEvents = VextAnalytics::Ad::Rewarded;

// The placements are read when used, never kept: a new tuning document replaces them.
Placements& Ads() { return Config::GlobalConfig::Advertisement(); }

ViewManager* View() { return ViewManager::Instance; }

// The balance saturates rather than wrap: a sum past a gem count would be undefined, and a wrapped
// one a negative balance.
std::int32_t Plus(std::int32_t balance, std::int32_t amount) {
    const std::int64_t sum = std::int64_t{balance} + amount;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, INT32_MAX));
}

void AddToTotal(std::int32_t amount) {
    if (ApplicationManager* app = ApplicationManager::instance)
        app->SetGem(Plus(app->Gem(), amount));
    else
        Config::Stats::Instance().gemCount = Plus(Config::Stats::Instance().gemCount, amount);
}

void PlayGemSound() {
    if (AudioManager* audio = AudioManager::Instance) audio->PlayNewSfx(AudioManager::GemCollected(), 1.0f, 1.0f);
}

void NoAdNotice() {
    if (ViewManager* view = View()) view->ShowThereIsNoAdText();
}

void LoadingPanel() {
    if (ViewManager* view = View()) view->ShowRewardedVideoLoadingPanel();
}

// A step every 1/amount seconds: the whole count takes about a second whatever its size.
float StepTime(std::int32_t amount) {
    return amount == 0 ? std::numeric_limits<float>::infinity() : 1.0f / static_cast<float>(amount);
}

}  // namespace

void RewardHandler::Awake() { Instance = this; }

void RewardHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void RewardHandler::OnCloned(const engine::CloneMap& map) {
    completeLevelGem = map.Remap(completeLevelGem);
    offlineGiftGem = map.Remap(offlineGiftGem);
    spongeMenuAdButton = map.Remap(spongeMenuAdButton);
}

std::int32_t RewardHandler::StepAmount(std::int32_t amount) {
    if (amount < 60) return 1;
    if (amount < 120) return 2;
    if (amount < 300) return 4;
    return 6;
}

// --- counting in ---

engine::Routine RewardHandler::AddGem(bool withAd, std::int32_t firstAmount, engine::Ref<engine::Text> rewardText) {
    if (withAd) {
        StartRoutine(AddRewardGem(rewardText, firstAmount - 1));
        co_await engine::WaitForSeconds{3.0f};
    } else {
        co_await engine::WaitForSeconds{1.0f};
    }
    const std::int32_t total = _reward;
    const float step = StepTime(total);
    const std::int32_t s = StepAmount(total);
    float d = 0.0f;
    while (_reward > 0) {
        co_await engine::NextFrame{};
        d += engine::Time::deltaTime();
        if (d > step) {
            d -= step;
            AddToTotal(s);
            _reward -= s;
            PlayGemSound();
        }
    }
    Config::Stats::Save();
    ExclamationMarkHandler::CheckForExclamationMark();
}

engine::Routine RewardHandler::AddRewardGem(engine::Ref<engine::Text> rewardText, std::int32_t firstAmount) {
    auto praise = [&rewardText] {
        if (engine::Text* label = rewardText.Get())
            if (ViewManager* view = View()) view->ShowPraiseParticle(label->transform().Position());
    };
    praise();
    std::int32_t a = _reward - firstAmount;
    const float step = StepTime(a);
    const std::int32_t s = StepAmount(a);
    float d = 0.0f;
    while (a > 0) {
        co_await engine::NextFrame{};
        d += engine::Time::deltaTime();
        if (d > step) {
            d -= step;
            if (engine::Text* label = rewardText.Get()) label->text = std::to_string(_reward - a);
            a -= s;
            PlayGemSound();
        }
    }
    if (engine::Text* label = rewardText.Get()) label->text = std::to_string(_reward);
    praise();
}

void RewardHandler::StartCountIn(bool withAd, std::int32_t firstAmount, engine::Ref<engine::Text> rewardText) {
    _countIn = StartRoutine(AddGem(withAd, firstAmount, std::move(rewardText)));
}

void RewardHandler::AddRemainingReward() {
    StopRoutine(_countIn);
    _countIn = {};
    AddToTotal(_reward);
    _reward = 0;
    Config::Stats::Save();
}

// --- win reward ---

void RewardHandler::PrepareWinAd() {
    if (ViewManager* view = View()) view->ShowClaimButton(false);
    RewardedEvents::Requested(kWinPlacement);
    VextAd::Rewarded::Request(Ads().winMultiplyRewarded, [](bool loaded) {
        if (!loaded) RewardedEvents::Failed(kWinPlacement);
        engine::Log::Info("requesting ad for multiply win reward");
        if (ViewManager* view = View()) view->ShowClaimButton(loaded);
    });
}

void RewardHandler::ShowMultiplyWinAd() {
    LoadingPanel();
    RewardedEvents::Showed(kWinPlacement);
    const engine::Ref<RewardHandler> self(*this);
    VextAd::Rewarded::Request(Ads().winMultiplyRewarded, [self](bool loaded) {
        if (!loaded) return NoAdNotice();
        VextAd::Rewarded::Show(Ads().winMultiplyRewarded, [self](bool rewarded) {
            RewardHandler* handler = self.Get();
            if (!rewarded || !handler) return NoAdNotice();
            handler->ClaimWinReward(true);
        });
    });
}

void RewardHandler::ClaimWinReward(bool withAd) {
    if (withAd) RewardedEvents::Succeeded(kWinPlacement);
    ViewManager* view = View();
    if (view) view->InactiveClaim();
    const std::int32_t first = _reward;
    if (withAd) _reward = _reward * Ads().winMultiplyRewarded.reward;
    if (view) view->EmitGem(_reward, completeLevelGem.Get(), withAd ? 2.0f : 0.0f);
    StartCountIn(withAd, first, view ? view->levelReward : engine::Ref<engine::Text>{});
    VextAnalytics::SourceGem(kPlaySource, _reward, kWinItem);
    if (view) {
        const bool challenging = GameManager::currentLevelIsChallenging;
        view->ShowTransition(
            [challenging] {
                ViewManager* v = View();
                if (!v) return;
                v->ShowMainView();
                if (challenging) {
                    v->HideSkipSideButton();
                    v->ShowChallengingLevelsMenu();
                }
            },
            withAd ? 6.0f : 3.0f);
    }
    ExclamationMarkHandler::CheckForExclamationMark();
}

// --- gems for a video ---

void RewardHandler::RewardedAdRequested() {
    LoadingPanel();
    RewardedEvents::Requested(kShopPlacement);
    const engine::Ref<RewardHandler> self(*this);
    VextAd::Rewarded::Request(Ads().getGemRewarded, [self](bool loaded) {
        engine::Log::Info("ad Requested");
        if (!loaded) {
            RewardedEvents::Failed(kShopPlacement);
            return NoAdNotice();
        }
        RewardedEvents::Showed(kShopPlacement);
        VextAd::Rewarded::Show(Ads().getGemRewarded, [self](bool rewarded) {
            RewardHandler* handler = self.Get();
            if (!rewarded || !handler) return NoAdNotice();
            handler->ClaimAdReward(true);
        });
    });
}

void RewardHandler::ClaimAdReward(bool succeeded) {
    if (!succeeded) return;
    RewardedEvents::Succeeded(kShopPlacement);
    _reward = Ads().getGemRewarded.reward;
    if (ViewManager* view = View()) view->EmitGem(_reward, spongeMenuAdButton.Get(), 0.0f);
    StartCountIn(false, 0, {});
    VextAnalytics::SourceGem(kAdSource, _reward, kShopItem);
    engine::Log::Info("ad watched successfully");
}

// --- offline gift ---

void RewardHandler::PrepareOfflineGift(std::int32_t amount) {
    _offlineReward = amount;
    _offlineGiftCollected = false;
    if (OfflineGift* gift = OfflineGift::Instance) gift->ShowOfflineGift(amount);
}

void RewardHandler::RequestMultiplyOfflineGift() {
    Placements::Segment& segment = Ads().offlineGiftRewarded;
    engine::Log::Info("offline gift multiplier ad request with zone : {}", segment.ZoneId());
    RewardedEvents::Requested(kOfflinePlacement);
    const engine::Ref<RewardHandler> self(*this);
    VextAd::Rewarded::Request(segment, [self](bool loaded) {
        if (!loaded) RewardedEvents::Failed(kOfflinePlacement);
        // An answer that comes after the gift was claimed must not bring a claim control back
        // onto the closing panel: a second press would pay the gift twice.
        const RewardHandler* handler = self.Get();
        if (handler && handler->OfflineGiftCollected()) return;
        if (OfflineGift* gift = OfflineGift::Instance) gift->ShowOfflineGiftClaimBtn(loaded);
    });
}

void RewardHandler::ShowMultiplyOfflineGiftAd() {
    LoadingPanel();
    rewardedVideoRequestCancelled = false;
    RewardedEvents::Showed(kOfflinePlacement);
    const engine::Ref<RewardHandler> self(*this);
    VextAd::Rewarded::Show(Ads().offlineGiftRewarded, [self](bool rewarded) {
        RewardHandler* handler = self.Get();
        if (!rewarded || !handler) return NoAdNotice();
        handler->ClaimOfflineReward(true);
    });
}

void RewardHandler::ClaimOfflineReward(bool withAd) {
    if (withAd) RewardedEvents::Succeeded(kOfflinePlacement);
    _offlineGiftCollected = true;
    _reward = withAd ? _offlineReward * Ads().offlineGiftRewarded.reward : _offlineReward;
    engine::Log::Info("reward = {} and offlineReward = {}", _reward, _offlineReward);
    OfflineGift* gift = OfflineGift::Instance;
    StartCountIn(withAd, _offlineReward, gift ? gift->offlineGiftAmount : engine::Ref<engine::Text>{});
    VextAnalytics::SourceGem(kPlaySource, _reward, kOfflineItem);
    if (ViewManager* view = View()) view->EmitGem(_reward, offlineGiftGem.Get(), withAd ? 2.0f : 0.0f);
    if (gift) StartRoutine(gift->HideOfflineGift(withAd ? 3.0f : 1.0f));
    ExclamationMarkHandler::CheckForExclamationMark();
}

// --- wheel prize ---

void RewardHandler::ClaimSpinReward(bool spongeRewarded, std::int32_t amount, engine::RectTransform* startPoint) {
    if (spongeRewarded) {
        if (ViewManager* view = View())
            view->ShowTransition(
                [] {
                    if (ViewManager* v = View()) v->ShowMainView();
                },
                2.0f);
        return;
    }
    _reward = amount;
    if (ViewManager* view = View()) view->EmitGem(amount, startPoint, 0.0f);
    StartCountIn(false, 0, {});
    VextAnalytics::SourceGem(kPlaySource, _reward, kSpinItem);
    RequestSpinAgainAd();
}

void RewardHandler::RequestSpinAgainAd() {
    RewardedEvents::Requested(kSpinAgainPlacement);
    requestSucceeded = false;
    const engine::Ref<RewardHandler> self(*this);
    VextAd::Rewarded::Request(Ads().spinAgainRewarded, [self](bool loaded) {
        if (RewardHandler* handler = self.Get()) handler->requestSucceeded = loaded;
        if (!loaded) RewardedEvents::Failed(kSpinAgainPlacement);
    });
    Invoke(&RewardHandler::RequestSpinAgainAdNext, 5.0f);
}

void RewardHandler::RequestSpinAgainAdNext() {
    if (WOFHandler* wheel = WOFHandler::instance) wheel->SetSpinAgainActive(requestSucceeded);
}

void RewardHandler::ShowSpinAgainAd() {
    LoadingPanel();
    RewardedEvents::Showed(kSpinAgainPlacement);
    VextAd::Rewarded::Show(Ads().spinAgainRewarded, [](bool rewarded) {
        if (!rewarded) return NoAdNotice();
        if (WOFHandler* wheel = WOFHandler::instance) wheel->SpinAgain(true);
    });
}

// --- cancel ---

void RewardHandler::CancelRewardedVideoRequest() {
    rewardedVideoRequestCancelled = true;
    if (ViewManager* view = View()) view->HideRewardedVideoLoadingPanel();
    // Giving up on a hint is no reason to lose the level: only the extra-moves wait ends in Lose.
    if (HintController* hint = HintController::Instance; hint && hint->WaitingForVideo()) return hint->CancelWait();
    if (GameManager::currentLevelIsChallenging && GameManager::challenginglevelIsRuning)
        if (GameManager* game = GameManager::instance) game->Lose();
}

}  // namespace Manager
