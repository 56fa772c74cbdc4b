#pragma once
// Brings earned gems to the player's total and runs the economy's rewarded-video flows: the win
// multiplier, gems for a video in the shop, the offline-gift multiplier and the wheel's spin
// again. The pending reward is counted into the total by a routine (one gem sound per step) and
// whatever is left is added at once when the main view is shown.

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

    /// Pending reward: granted, not yet in the total. May end slightly below zero after a count-in.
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
    /// Sets the pending reward.
    void PrepareWinReward(std::int32_t amount) { _reward = amount; }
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
    /// The count-in routine; the caller starts it and keeps its handle.
    engine::Routine AddGem(bool withAd, std::int32_t firstAmount, engine::Ref<engine::Text> rewardText);
    /// The label count-up routine, from before the multiplication to the multiplied amount.
    engine::Routine AddRewardGem(engine::Ref<engine::Text> rewardText, std::int32_t firstAmount);
    /// Stops the count-in and adds what is left at once, then saves.
    void AddRemainingReward();

    /// The waiting panel's cancel control: abandons the current video wait.
    void CancelRewardedVideoRequest();

    /// Step size of a count for `amount`: 1 below 60, 2 below 120, 4 below 300, else 6.
    static std::int32_t StepAmount(std::int32_t amount);

private:
    void StartCountIn(bool withAd, std::int32_t firstAmount, engine::Ref<engine::Text> rewardText);

    bool _offlineGiftCollected = true;
    engine::RoutineHandle _countIn;
};

}  // namespace Manager
