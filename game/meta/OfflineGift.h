#pragma once
// The offline-gift panel: offers gems for the time the player was away, claimable as they are or
// multiplied by a rewarded video. The amount and the claim are the reward flow's; this shows the
// panel, picks the claim control and closes the panel after a claim. The panel is this
// component's own object, shown and hidden as a whole; its widgets come from its document.

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <string_view>

namespace Manager {

class OfflineGift final : public engine::ComponentOf<OfflineGift> {
public:
    /// The panel's document.
    static constexpr std::string_view kDocument = "UI/OfflineGift";

    static inline OfflineGift* Instance = nullptr;

    /// The gift's amount label; counts up after a video claim.
    engine::Ref<engine::Text> offlineGiftAmount;
    /// The claim-with-video control.
    engine::Ref<engine::GameObject> offlineGiftClaimButtonAd;
    /// The plain claim control.
    engine::Ref<engine::GameObject> offlineGiftClaimButton;
    /// Caption of the claim-with-video control.
    engine::Ref<engine::Text> multiplierText;

    /// Registers as the instance.
    void Awake() override;
    void OnDestroy() override;
    /// Points the scene references at the copied tree.
    void OnCloned(const engine::CloneMap& map) override;

    /// A copy of the panel's document under `parent`, with this component on its root, bound.
    static OfflineGift& Create(engine::Transform& parent);
    /// Finds the widgets under the panel by path and binds the claim controls to the reward flow.
    void Bind();

    /// Shows or hides the panel; showing also requests the multiply video.
    void SetOfflineGiftActive(bool active);
    /// Fills the panel for a new gift; shows it at once after a trip to the background this run.
    void ShowOfflineGift(std::int32_t reward);
    /// The claim-with-video control exactly when `withAd`, the plain one otherwise.
    void ShowOfflineGiftClaimBtn(bool withAd);
    /// Hides both claim controls, then the panel `interval` seconds later.
    engine::Routine HideOfflineGift(float interval);
};

}  // namespace Manager
