#pragma once
// Brings earned gems to the player's total and runs the economy's rewarded-video flows.

#include "engine/scene/Component.h"

namespace Manager {

class RewardHandler final : public engine::ComponentOf<RewardHandler> {
public:
    /// Set when the player gave up waiting for a rewarded video: the pending video shows do
    /// nothing until the next rewarded request clears it.
    inline static bool rewardedVideoRequestCancelled = false;
};

}  // namespace Manager
