#pragma once
// Brings earned gems to the player's total and runs the economy's rewarded-video flows: the win
// multiplier, gems for a video in the shop, the offline-gift multiplier and the wheel's spin
// again. A claim credits the record and saves it at once, with its analytics event; the count-in
// that follows (one gem sound per step) only brings the counter on screen up to the record, and
// the main view finishes it at once.

#include "game/puzzle/HintController.h"
#include "game/services/VextAd.h"

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cstdint>

namespace Manager {

class RewardHandler final : public engine::ComponentOf<RewardHandler> {
public:
    // Analytics placements and gem-source names of the flows.
    static constexpr const char* kWinPlacement = "MultiplyWinReward";
    static constexpr const char* kShopPlacement = "RewardedAd";
    static constexpr const char* kOfflinePlacement = "MultiplyOfflineGift";
    static constexpr const char* kSpinAgainPlacement = "SpinAgain";
    /// The challenging level's hint video (its flow is the hint controller's).
    static constexpr const char* kHintPlacement = HintController::kPlacement;
    static constexpr const char* kPlaySource = "play";
    static constexpr const char* kAdSource = "ad";
    static constexpr const char* kWinItem = "Win";
    static constexpr const char* kSpinItem = "Spin";
    static constexpr const char* kOfflineItem = "OfflineGift";
    static constexpr const char* kShopItem = "RewardedAd";

    static inline RewardHandler* Instance = nullptr;
    /// Set when the player gave up waiting for a rewarded video: the pending video shows do
    /// nothing until the next rewarded request clears it. The advert requests own the flag.
    inline static bool& rewardedVideoRequestCancelled = VextAd::rewardedVideoRequestCancelled;

    /// Pending reward: the won level's reward offered on the win panel and not claimed yet.
    std::int32_t _reward = 0;
    /// Where the gem burst of a win claim starts (scene).
    engine::Ref<engine::RectTransform> completeLevelGem;
    /// Where the gem burst of an offline-gift claim starts (scene).
    engine::Ref<engine::RectTransform> offlineGiftGem;
    /// Where the gem burst of the shop's video reward starts (scene).
    engine::Ref<engine::RectTransform> spongeMenuAdButton;
    /// The offline gift as offered, before any multiplication.
    std::int32_t _offlineReward = 0;
    /// Result of the latest spin-again request.
    bool requestSucceeded = false;

    /// Registers as the instance.
    void Awake() override;
    void OnDestroy() override;
    /// Points the scene references at the copied tree.
    void OnCloned(const engine::CloneMap& map) override;

    /// False while an offered offline gift waits to be claimed.
    bool OfflineGiftCollected() const { return _offlineGiftCollected; }
    /// Marks the offline gift as claimed (true) or waiting (false).
    void SetOfflineGiftCollected(bool value) { _offlineGiftCollected = value; }

    // --- win reward ---
    /// Level start: the plain claim control, and the win-multiply video requested in the background.
    void PrepareWinAd();
    /// A level was won: `amount` is offered on the win panel, to be claimed once.
    void PrepareWinReward(std::int32_t amount);
    /// The application leaves while the win panel waits: the offered reward goes into the record
    /// and is saved; a later claim pays only what it adds to it.
    void BankPendingReward();
    /// The multiply control: the video, then the multiplied claim.
    void ShowMultiplyWinAd();
    /// Claims the level's reward, multiplied by the video's factor when `withAd`.
    void ClaimWinReward(bool withAd);

    // --- gems for a video ---
    /// The shop's watch-video controls.
    void RewardedAdRequested();
    /// Grants the fixed video gems when `succeeded`.
    void ClaimAdReward(bool succeeded);

    // --- offline gift ---
    /// Offers an offline gift of `amount` gems.
    void PrepareOfflineGift(std::int32_t amount);
    /// Requests the offline-multiply video in the background; its answer picks the claim control.
    void RequestMultiplyOfflineGift();
    /// The offline panel's video control.
    void ShowMultiplyOfflineGiftAd();
    /// Claims the offline gift, multiplied by the video's factor when `withAd`.
    void ClaimOfflineReward(bool withAd);

    // --- wheel prize ---
    /// Grants the wheel's prize; `startPoint` is the winning slot (gem prizes only).
    void ClaimSpinReward(bool spongeRewarded, std::int32_t amount, engine::RectTransform* startPoint);
    /// Requests the spin-again video and decides 5 seconds later.
    void RequestSpinAgainAd();
    /// Tells the wheel whether to offer another spin.
    void RequestSpinAgainAdNext();
    /// The wheel's spin-again control.
    void ShowSpinAgainAd();

    // --- counting in ---
    /// The count-in routine: brings `amount` gems, credited already, onto the counter in steps of
    /// at most `StepAmount`; the caller starts it and keeps its handle.
    engine::Routine AddGem(bool withAd, std::int32_t firstAmount, std::int32_t amount, engine::Ref<engine::Text> rewardText);
    /// The label count-up routine, from before the multiplication to the multiplied `total`.
    engine::Routine AddRewardGem(engine::Ref<engine::Text> rewardText, std::int32_t firstAmount, std::int32_t total);
    /// Stops the count-in, credits a reward still pending, brings the counter up to the record and
    /// saves.
    void AddRemainingReward();

    /// The waiting panel's cancel control: abandons the current video wait.
    void CancelRewardedVideoRequest();

    /// Step size of a count for `amount`: 1 below 60, 2 below 120, 4 below 300, else 6.
    static std::int32_t StepAmount(std::int32_t amount);
    /// The count-in's pace on a label that counts from `from` up to `to`: a step of
    /// `StepAmount(to - from)` every 1/(to - from) seconds, the last one only what is left, so the
    /// label ends exactly on `to`. Silent; any component may run it.
    static engine::Routine CountLabel(engine::Ref<engine::Text> label, std::int32_t from, std::int32_t to);

private:
    void StartCountIn(bool withAd, std::int32_t firstAmount, std::int32_t amount, engine::Ref<engine::Text> rewardText);
    // Puts `amount` into the record with its gem-source event and saves.
    void Credit(std::int32_t amount, const char* itemType, const char* itemId);
    // What a payout that replaces the pending reward still has to credit; the pending reward is
    // settled by it.
    std::int32_t TakePending(std::int32_t payout);
    // A new video wait (the waiting panel is up); its answers count only while it is current.
    int BeginVideoWait();
    bool VideoWaitCurrent(int wait) const { return wait == _videoWait; }

    bool _offlineGiftCollected = true;
    // The part of `_reward` already in the record (banked by a pause on the win panel).
    std::int32_t _rewardBanked = 0;
    bool _winClaimed = false;
    int _winAdRequest = 0;
    int _videoWait = 0;
    engine::RoutineHandle _countIn;
    engine::DelayedCallHandle _spinAgainDecision;
};

}  // namespace Manager
