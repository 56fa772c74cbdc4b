#pragma once
// One button of the challenging-levels menu: the level it starts, and whether a rewarded video
// must be watched before it.

#include "engine/scene/Component.h"

#include <cstdint>

namespace Manager {

class ChallengingMenuItems final : public engine::ComponentOf<ChallengingMenuItems> {
public:
    /// The level is played only after a rewarded video.
    bool requireAd = false;
    /// The level's number, parsed from its asset's name.
    std::int32_t levelId = 0;
    /// The level's move budget (kept with the button; play reads it from the level).
    std::int32_t totalAllowedMovements = 0;

    /// The button's press: the level at once, or after a rewarded video watched to its reward.
    void StartThisLevel();

private:
    void StartLevel();
};

}  // namespace Manager
