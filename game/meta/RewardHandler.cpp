/*
 * Pays out gems from won levels, videos, the offline gift and the wheel, and runs the rewarded
 * videos behind them. A gem claim fixes the amount, Credit puts it into the record at once, and
 * StartCountIn lets the counter on screen catch up, so a count cut short loses nothing. Video
 * answers arrive later as callbacks that hold the handler weakly; those that could pay or bring
 * back a claim control first check a wait number, request number or claimed flag. The pending win
 * reward is shared by the win panel, the wheel and AddRemainingReward, and TakePending settles it.
 */
#include "game/meta/RewardHandler.h"

#include "game/base/AudioManager.h"
#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/meta/ExclamationMarkHandler.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/MetaShell.h"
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

MetaScreens* View() { return MetaScreens::Current(); }

// Brings `amount` of what the record holds onto the counter on screen.
void ShowOnCounter(std::int32_t amount) {
    if (MetaShell* app = MetaShell::Current()) app->ShowCredited(amount);
}

// Gem sums and products saturate rather than wrap: past a gem count they would be undefined, and a
// wrapped one a negative balance.
std::int32_t Saturated(std::int64_t value) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, INT32_MAX)); }
// Widened to 64 bits before multiplying: 2,000,000,000 times 3 is 6,000,000,000, which Saturated
// then cuts to INT32_MAX.
std::int32_t Times(std::int32_t amount, std::int32_t factor) { return Saturated(std::int64_t{amount} * factor); }

void PlayGemSound() {
    if (AudioManager* audio = AudioManager::Instance) audio->PlayNewSfx(AudioManager::GemCollected(), 1.0f, 1.0f);
}

void NoAdNotice() {
    if (MetaScreens* view = View()) view->ShowThereIsNoAdText();
}

void LoadingPanel() {
    if (MetaScreens* view = View()) view->ShowRewardedVideoLoadingPanel();
}

// A step every 1/amount seconds: the whole count takes about a second whatever its size.
float StepTime(std::int32_t amount) {
    // A zero amount has no steps to time, and the infinity avoids dividing by it. An amount of 50
    // gives a step every 0.02 seconds.
    return amount == 0 ? std::numeric_limits<float>::infinity() : 1.0f / static_cast<float>(amount);
}

}  // namespace

void RewardHandler::Awake() { Instance = this; }

void RewardHandler::OnDestroy() {
    // Cleared only while it still points here, so that a handler which registered later stays
    // reachable.
    if (Instance == this) Instance = nullptr;
}

void RewardHandler::OnCloned(const engine::CloneMap& map) {
    completeLevelGem = map.Remap(completeLevelGem);
    offlineGiftGem = map.Remap(offlineGiftGem);
    spongeMenuAdButton = map.Remap(spongeMenuAdButton);
}

// Gems per step of a count. The counting loops take at most one step a frame, so a large amount
// needs bigger steps to finish in reasonable time: 200 gems go in steps of 4, which is 50 steps
// instead of 200.
std::int32_t RewardHandler::StepAmount(std::int32_t amount) {
    if (amount < 60) return 1;
    if (amount < 120) return 2;
    if (amount < 300) return 4;
    return 6;
}

// --- counting in ---

engine::Routine RewardHandler::AddGem(bool withAd, std::int32_t firstAmount, std::int32_t amount,
                                      engine::Ref<engine::Text> rewardText) {
    if (withAd) {
        // The label on the panel counts in its own routine while this one waits, so the multiplied
        // amount is seen growing before the counter on screen starts to move. Without a video
        // there is no label count, and firstAmount and rewardText go unused.
        StartRoutine(AddRewardGem(rewardText, firstAmount - 1, amount));
        co_await engine::WaitForSeconds{3.0f};
    } else {
        co_await engine::WaitForSeconds{1.0f};
    }
    const float step = StepTime(amount);
    const std::int32_t s = StepAmount(amount);
    std::int32_t left = amount;
    float d = 0.0f;
    // Time beyond a step stays in d for the next frame. When frames are longer than a step, as at
    // 60 frames a second with 200 gems (a step of 0.005 seconds), each frame takes one step and
    // the count lasts as many frames as it has steps.
    while (left > 0) {
        co_await engine::NextFrame{};
        d += engine::Time::deltaTime();
        if (d > step) {
            d -= step;
            // The last step takes only what is left: the counter ends on the record, never past it.
            const std::int32_t taken = std::min(s, left);
            ShowOnCounter(taken);
            left -= taken;
            PlayGemSound();
        }
    }
    Config::Stats::Save();
    ExclamationMarkHandler::CheckForExclamationMark();
}

engine::Routine RewardHandler::AddRewardGem(engine::Ref<engine::Text> rewardText, std::int32_t firstAmount,
                                            std::int32_t total) {
    // Capturing the parameter by reference holds across the waits, because a coroutine keeps its
    // parameters in its own frame. The label itself may still disappear, hence the check at each
    // use.
    auto praise = [&rewardText] {
        if (engine::Text* label = rewardText.Get())
            if (MetaScreens* view = View()) view->ShowPraiseParticle(label->transform().Position());
    };
    praise();
    // What is left to count, not what is shown. From 49 to 150 it starts at 101, with steps of 2;
    // the label shows total minus the rest, so 49, 51, 53 and so on.
    std::int32_t a = total - firstAmount;
    const float step = StepTime(a);
    const std::int32_t s = StepAmount(a);
    float d = 0.0f;
    while (a > 0) {
        co_await engine::NextFrame{};
        d += engine::Time::deltaTime();
        if (d > step) {
            d -= step;
            if (engine::Text* label = rewardText.Get()) label->text = std::to_string(total - a);
            a -= s;
            PlayGemSound();
        }
    }
    // The loop writes the label before it subtracts, so its last text falls short of the total:
    // 149 when counting from 49 to 150. This line puts the exact total there.
    if (engine::Text* label = rewardText.Get()) label->text = std::to_string(total);
    praise();
}

engine::Routine RewardHandler::CountLabel(engine::Ref<engine::Text> label, std::int32_t from, std::int32_t to) {
    // A range that runs backwards counts as empty: from 80 to 50, the span is 0, the label shows
    // 50 at once and the loop does not run.
    const std::int32_t span = std::max(0, to - from);
    const float step = StepTime(span);
    const std::int32_t s = StepAmount(span);
    std::int32_t shown = std::min(from, to);
    if (engine::Text* text = label.Get()) text->text = std::to_string(shown);
    float d = 0.0f;
    while (shown < to) {
        co_await engine::NextFrame{};
        d += engine::Time::deltaTime();
        if (d > step) {
            d -= step;
            // The last step is cut to what is left. From 0 to 125 the step is 4, so 31 steps reach
            // 124 and the final one adds 1.
            shown += std::min(s, to - shown);
            if (engine::Text* text = label.Get()) text->text = std::to_string(shown);
        }
    }
}

void RewardHandler::StartCountIn(bool withAd, std::int32_t firstAmount, std::int32_t amount,
                                 engine::Ref<engine::Text> rewardText) {
    // The handle is kept so that AddRemainingReward can stop the count and put the full balance on
    // the counter instead.
    _countIn = StartRoutine(AddGem(withAd, firstAmount, amount, std::move(rewardText)));
}

// Puts the amount into the record and saves before any counting starts. The record is changed
// through the shell when there is one, so that it can track what the counter has yet to show; with
// no shell, the record is changed directly.
void RewardHandler::Credit(std::int32_t amount, const char* itemType, const char* itemId) {
    const std::int32_t balance = Config::Stats::Instance().gemCount;
    // Cuts the amount to what the balance can still hold, so the record, the analytics and the
    // shell agree. With room for 10 more gems, a credit of 50 becomes 10.
    amount = Saturated(std::int64_t{balance} + amount) - balance;
    if (MetaShell* app = MetaShell::Current())
        app->CreditUnshown(amount);
    else
        Config::Stats::Instance().gemCount += amount;
    VextAnalytics::SourceGem(itemType, amount, itemId);
    Config::Stats::Save();
}

// Ends the pending win reward and returns what is still to be paid of `payout`, given that some of
// it may have been banked. With 50 banked and a payout of 150, 100 is owed; a payout below the
// banked sum owes 0 and takes nothing back. A second call finds nothing banked, so callers need
// their own guard against paying twice.
std::int32_t RewardHandler::TakePending(std::int32_t payout) {
    const std::int32_t owed = std::max(0, payout - _rewardBanked);
    _reward = 0;
    _rewardBanked = 0;
    return owed;
}

int RewardHandler::BeginVideoWait() {
    LoadingPanel();
    // The new number makes the previous wait outdated, so of several presses only the latest can
    // go on to show a video or pay.
    return ++_videoWait;
}

void RewardHandler::AddRemainingReward() {
    // The count stops first, because ShowAllCredited below puts the whole balance up in one go and
    // further steps would have nothing to add.
    StopRoutine(_countIn);
    _countIn = {};
    // A reward left unclaimed (the wheel left without a spin, a game closed on the win panel)
    // is paid as the plain win reward.
    if (const std::int32_t owed = TakePending(_reward); owed > 0) Credit(owed, kPlaySource, kWinItem);
    // Comes after the credit, so that the counter includes the reward just paid.
    if (MetaShell* app = MetaShell::Current()) app->ShowAllCredited();
    Config::Stats::Save();
}

// Starts the reward of a newly won level. It overwrites a pending one without paying it, so
// AddRemainingReward has to run before this if that reward is to be kept. It must also come before
// PrepareWinAd, whose answer is ignored while the claimed flag is still set.
void RewardHandler::PrepareWinReward(std::int32_t amount) {
    _reward = amount;
    _rewardBanked = 0;
    _winClaimed = false;
}

// Pays the plain win reward early but leaves it pending, so that it can still be multiplied or
// replaced. With a reward of 50, the first call credits 50 and a second does nothing; a later
// claim tripled to 150 then credits only the other 100.
void RewardHandler::BankPendingReward() {
    if (_reward <= _rewardBanked) return;
    Credit(_reward - _rewardBanked, kPlaySource, kWinItem);
    _rewardBanked = _reward;
}

// --- win reward ---

void RewardHandler::PrepareWinAd() {
    // The plain claim is offered at once, so the player need not wait for the answer; a loaded
    // video swaps the control.
    if (MetaScreens* view = View()) view->ShowClaimButton(false);
    RewardedEvents::Requested(kWinPlacement);
    const engine::Ref<RewardHandler> self(*this);
    const int request = ++_winAdRequest;
    VextAd::Rewarded::Request(Ads().winMultiplyRewarded, [self, request](bool loaded) {
        // Counted before the check below, so a failed request is reported even when its answer
        // comes too late to matter.
        if (!loaded) RewardedEvents::Failed(kWinPlacement);
        engine::Log::Info("requesting ad for multiply win reward");
        // An answer for an earlier level, or one that comes after the claim, chooses nothing: it
        // would bring a claim control back onto a claimed panel.
        const RewardHandler* handler = self.Get();
        if (!handler || handler->_winAdRequest != request || handler->_winClaimed) return;
        if (MetaScreens* view = View()) view->ShowClaimButton(loaded);
    });
}

void RewardHandler::ShowMultiplyWinAd() {
    if (_winClaimed) return;
    const int wait = BeginVideoWait();
    RewardedEvents::Showed(kWinPlacement);
    const engine::Ref<RewardHandler> self(*this);
    // Returns the handler only while it exists and this wait is the latest one. It is asked again
    // after loading and after showing, since the player can cancel or press again in between.
    auto current = [self, wait]() -> RewardHandler* {
        RewardHandler* handler = self.Get();
        return handler && handler->VideoWaitCurrent(wait) ? handler : nullptr;
    };
    VextAd::Rewarded::Request(Ads().winMultiplyRewarded, [current](bool loaded) {
        if (!current()) return;
        if (!loaded) return NoAdNotice();
        VextAd::Rewarded::Show(Ads().winMultiplyRewarded, [current](bool rewarded) {
            RewardHandler* handler = current();
            if (!handler) return;
            if (!rewarded) return NoAdNotice();
            handler->ClaimWinReward(true);
        });
    });
}

void RewardHandler::ClaimWinReward(bool withAd) {
    // One claim per won level, whichever control or late answer asks for a second.
    if (_winClaimed) return;
    // Set before anything is paid, so that a repeated call returns at the guard above.
    _winClaimed = true;
    if (withAd) RewardedEvents::Succeeded(kWinPlacement);
    MetaScreens* view = View();
    if (view) view->InactiveClaim();
    // Both amounts are read before TakePending sets the reward to zero. With a reward of 50 and a
    // factor of 3, the label counts up from about 50 to 150, and the credit is 150 less what was
    // banked.
    const std::int32_t first = _reward;
    const std::int32_t total = withAd ? Times(_reward, Ads().winMultiplyRewarded.reward) : _reward;
    if (view) view->EmitGem(total, completeLevelGem.Get(), withAd ? 2.0f : 0.0f);
    Credit(TakePending(total), kPlaySource, kWinItem);
    StartCountIn(withAd, first, total, view ? view->LevelRewardLabel() : engine::Ref<engine::Text>{});
    if (view) {
        // Read now and captured by value, because the static may already describe another level
        // when the transition runs its action seconds later.
        const bool challenging = GameManager::currentLevelIsChallenging;
        view->ShowTransition(
            [challenging] {
                MetaScreens* v = View();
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
    const int wait = BeginVideoWait();
    RewardedEvents::Requested(kShopPlacement);
    const engine::Ref<RewardHandler> self(*this);
    // Here the handler is handed back only for the latest wait. A cancelled wait therefore neither
    // shows a video nor pays for one.
    auto current = [self, wait]() -> RewardHandler* {
        RewardHandler* handler = self.Get();
        return handler && handler->VideoWaitCurrent(wait) ? handler : nullptr;
    };
    VextAd::Rewarded::Request(Ads().getGemRewarded, [current](bool loaded) {
        engine::Log::Info("ad Requested");
        if (!current()) return;
        if (!loaded) {
            RewardedEvents::Failed(kShopPlacement);
            return NoAdNotice();
        }
        RewardedEvents::Showed(kShopPlacement);
        VextAd::Rewarded::Show(Ads().getGemRewarded, [current](bool rewarded) {
            RewardHandler* handler = current();
            if (!handler) return;
            if (!rewarded) return NoAdNotice();
            handler->ClaimAdReward(true);
        });
    });
}

void RewardHandler::ClaimAdReward(bool succeeded) {
    if (!succeeded) return;
    RewardedEvents::Succeeded(kShopPlacement);
    const std::int32_t amount = Ads().getGemRewarded.reward;
    if (MetaScreens* view = View()) view->EmitGem(amount, spongeMenuAdButton.Get(), 0.0f);
    // The credit precedes the count, because the counter can only bring up gems that the record
    // already holds. There is no panel label to count, so the first amount is 0 and the label
    // empty.
    Credit(amount, kAdSource, kShopItem);
    StartCountIn(false, 0, amount, {});
    engine::Log::Info("ad watched successfully");
}

// --- offline gift ---

void RewardHandler::PrepareOfflineGift(std::int32_t amount) {
    _offlineReward = amount;
    // Reset before the panel is filled: showing it may send the video request, whose answer is
    // dropped while the gift counts as collected.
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
    if (_offlineGiftCollected) return;
    const int wait = BeginVideoWait();
    rewardedVideoRequestCancelled = false;
    RewardedEvents::Showed(kOfflinePlacement);
    const engine::Ref<RewardHandler> self(*this);
    // Besides the wait number, this checks that the gift is unclaimed, so a video that ends after
    // a plain claim does not pay again.
    auto current = [self, wait]() -> RewardHandler* {
        RewardHandler* handler = self.Get();
        return handler && handler->VideoWaitCurrent(wait) && !handler->OfflineGiftCollected() ? handler : nullptr;
    };
    // No video to watch: the plain claim takes the video control's place, so the panel, which
    // covers the screen, can always be claimed and left.
    auto noVideo = [] {
        NoAdNotice();
        if (OfflineGift* gift = OfflineGift::Instance) gift->ShowOfflineGiftClaimBtn(false);
    };
    // Asked again at every press: the video of the panel's background request may have been
    // shown and closed already.
    VextAd::Rewarded::Request(Ads().offlineGiftRewarded, [current, noVideo](bool loaded) {
        if (!current()) return;
        if (!loaded) return noVideo();
        VextAd::Rewarded::Show(Ads().offlineGiftRewarded, [current, noVideo](bool rewarded) {
            RewardHandler* handler = current();
            if (!handler) return;
            if (!rewarded) return noVideo();
            handler->ClaimOfflineReward(true);
        });
    });
}

void RewardHandler::ClaimOfflineReward(bool withAd) {
    if (_offlineGiftCollected) return;
    if (withAd) RewardedEvents::Succeeded(kOfflinePlacement);
    _offlineGiftCollected = true;
    // A gift of 20 with a factor of 3 pays 60, and the panel's label then counts up from about 20
    // to 60.
    const std::int32_t amount = withAd ? Times(_offlineReward, Ads().offlineGiftRewarded.reward) : _offlineReward;
    engine::Log::Info("reward = {} and offlineReward = {}", amount, _offlineReward);
    Credit(amount, kPlaySource, kOfflineItem);
    OfflineGift* gift = OfflineGift::Instance;
    StartCountIn(withAd, _offlineReward, amount, gift ? gift->offlineGiftAmount : engine::Ref<engine::Text>{});
    if (MetaScreens* view = View()) view->EmitGem(amount, offlineGiftGem.Get(), withAd ? 2.0f : 0.0f);
    // The routine runs on this component, so it does not depend on the panel it hides. The video
    // claim waits longer to leave time for the label to count.
    if (gift) StartRoutine(gift->HideOfflineGift(withAd ? 3.0f : 1.0f));
    ExclamationMarkHandler::CheckForExclamationMark();
}

// --- wheel prize ---

void RewardHandler::ClaimSpinReward(bool spongeRewarded, std::int32_t amount, engine::RectTransform* startPoint) {
    // A sponge prize carries no gems: it only returns to the main screen. The level's reward stays
    // pending, for AddRemainingReward to pay.
    if (spongeRewarded) {
        if (MetaScreens* view = View())
            view->ShowTransition(
                [] {
                    if (MetaScreens* v = View()) v->ShowMainView();
                },
                2.0f);
        return;
    }
    // The prize replaces the level's plain reward.
    if (MetaScreens* view = View()) view->EmitGem(amount, startPoint, 0.0f);
    // Takes off what was already banked for the level: a prize of 100 after 40 banked credits 60
    // more.
    const std::int32_t owed = TakePending(amount);
    Credit(owed, kPlaySource, kSpinItem);
    StartCountIn(false, 0, owed, {});
    RequestSpinAgainAd();
}

void RewardHandler::RequestSpinAgainAd() {
    RewardedEvents::Requested(kSpinAgainPlacement);
    // Cleared first, so that without an answer in time the decision below counts the request as
    // failed.
    requestSucceeded = false;
    const engine::Ref<RewardHandler> self(*this);
    VextAd::Rewarded::Request(Ads().spinAgainRewarded, [self](bool loaded) {
        if (RewardHandler* handler = self.Get()) handler->requestSucceeded = loaded;
        if (!loaded) RewardedEvents::Failed(kSpinAgainPlacement);
    });
    // A decision still scheduled from an earlier spin would fire too soon for this request. The
    // wheel is told after five seconds whichever way the request goes; a later answer changes the
    // flag but not what the wheel was told.
    CancelInvoke(_spinAgainDecision);
    _spinAgainDecision = Invoke(&RewardHandler::RequestSpinAgainAdNext, 5.0f);
}

void RewardHandler::RequestSpinAgainAdNext() {
    _spinAgainDecision = {};
    // A wheel left meanwhile is told nothing: the player has moved on.
    if (WOFHandler* wheel = WOFHandler::instance; wheel && !wheel->Left()) wheel->SetSpinAgainActive(requestSucceeded);
}

void RewardHandler::ShowSpinAgainAd() {
    const int wait = BeginVideoWait();
    RewardedEvents::Showed(kSpinAgainPlacement);
    const engine::Ref<RewardHandler> self(*this);
    // The wheel must also still be open, since a spin granted after the player has left it would
    // have nowhere to go.
    auto current = [self, wait] {
        const RewardHandler* handler = self.Get();
        const WOFHandler* wheel = WOFHandler::instance;
        return handler && handler->VideoWaitCurrent(wait) && wheel && !wheel->Left();
    };
    VextAd::Rewarded::Request(Ads().spinAgainRewarded, [current](bool loaded) {
        if (!current()) return;
        if (!loaded) return NoAdNotice();
        VextAd::Rewarded::Show(Ads().spinAgainRewarded, [current](bool rewarded) {
            if (!current()) return;
            if (!rewarded) return NoAdNotice();
            if (WOFHandler* wheel = WOFHandler::instance) wheel->SpinAgain(true);
        });
    });
}

// --- cancel ---

void RewardHandler::CancelRewardedVideoRequest() {
    // Gives up the current wait and closes its panel. What follows depends on who was waiting: a
    // hint wait is cancelled in HintController and the level goes on, otherwise a running
    // challenging level is lost. In other cases closing the panel is all that happens.
    rewardedVideoRequestCancelled = true;
    // Answers of the wait given up find it over: a retry's request must not let them show a video.
    ++_videoWait;
    if (MetaScreens* view = View()) view->HideRewardedVideoLoadingPanel();
    // Giving up on a hint is no reason to lose the level: only the extra-moves wait ends in Lose.
    if (HintController* hint = HintController::Instance; hint && hint->WaitingForVideo()) return hint->CancelWait();
    if (GameManager::currentLevelIsChallenging && GameManager::challenginglevelIsRuning)
        if (GameManager* game = GameManager::instance) game->Lose();
}

}  // namespace Manager
