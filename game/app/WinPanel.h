#pragma once
// The win panel's own component: whenever the panel becomes active, the caption of its
// claim-with-video control names the multiplier of the placement in force ("Claim X3"). It also
// words the par line that sets the player's slides beside the level's fewest.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Manager {

class WinPanel final : public engine::ComponentOf<WinPanel> {
public:
    engine::Ref<engine::Text> adClaimLabel;

    /// On the first frame after the panel became active again, refreshes the caption.
    void Update() override;
    /// Points the label at the copied tree.
    void OnCloned(const engine::CloneMap& map) override { adClaimLabel = map.Remap(adClaimLabel); }

    /// `adClaimLabel` := "Claim X" and the reward of the win-multiply placement in force.
    void Refresh();

    /// "23 slides — par 21", or "Perfect!" when the slides match the par; empty without a par.
    static std::string ParLine(int slides, std::optional<int> par);

private:
    // The frame of the last update: a gap means the panel was inactive in between.
    std::int64_t _lastFrame = -2;
};

}  // namespace Manager
