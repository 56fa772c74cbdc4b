#pragma once
// The wheel of fortune on the win panel of an epic building: four prize slots round a wheel (three
// of gems, one with a reward sponge not owned yet) and a light that hops round them, clockwise. When every reward sponge
// is owned, the fourth slot gives gems too: `rewardBase` x 4, claimed like the other gem prizes.

#include "game/meta/WOFItem.h"

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Manager {

class WOFHandler final : public engine::ComponentOf<WOFHandler> {
public:
    /// The wheel's document.
    static constexpr std::string_view kDocument = "UI/WheelOfFortune";
    /// Slot 3's picture when every reward sponge is owned and it offers gems.
    static constexpr std::string_view kGemSlotPicture = "Images/Icons/Gem";
    /// The longest the arrow rests on one slot while the wheel slows down, in seconds.
    static constexpr double kLongestHopSeconds = 5.0;
    /// Seconds the light takes to turn on to the next slot.
    static constexpr float kHopSeconds = 0.1f;

    engine::Ref<engine::Button> spinBtn;
    engine::Ref<engine::Button> spinAgainBtn;
    engine::Ref<engine::Button> noThanks;
    /// Slots 0 to 2 give gems, slot 3 the sponge.
    std::array<engine::Ref<WOFItem>, 4> rewards;
    /// The light that hops round the slots: a quarter of the wheel, pointing up as drawn, turned
    /// about the wheel's centre to the slot it lights.
    engine::Ref<engine::RectTransform> arrow;
    /// Picture of the sponge offered in slot 3.
    engine::Ref<engine::Image> spongeImage;

    /// Set by `Init`.
    static inline WOFHandler* instance = nullptr;

    void OnDestroy() override;
    /// Points the scene references at the copied tree.
    void OnCloned(const engine::CloneMap& map) override;

    /// A copy of the panel's document under `parent`, with this component on its root, bound.
    static WOFHandler& Create(engine::Transform& parent);
    /// Finds the controls, slots and arrow under the wheel by path.
    void Bind();

    /// Resets the wheel and picks the sponge for slot 3.
    void Init();
    /// The spin control: starts the first spin.
    void StartSpin();
    /// The spin routine; the caller starts it on this component.
    engine::Routine Spin();
    /// One hop: a punch of slot `index` and the light turned on to it.
    void SelectRewardVisually(int index, double duration);
    /// Turns `highlight` clockwise about the wheel's centre until it points at `slotAt` (a slot's
    /// place beside it on the wheel), in `kHopSeconds`.
    static void TurnHighlightTo(engine::Transform& highlight, glm::vec3 slotAt);
    /// Shows the prize slot.
    void ChooseRewardVisually(int index);
    /// Grants the prize of the slot the arrow stopped on.
    void RewardChosen();
    /// The spin-again control: the video.
    void RequestSpinAgain();
    /// Offers the second spin when `withAd` and it is unused; otherwise leaves the wheel.
    void SetSpinAgainActive(bool withAd);
    /// Starts the second spin after the video (`succeeded`), or leaves the wheel.
    void SpinAgain(bool succeeded);
    /// Leaves the wheel: the transition to the main view after `interval` seconds.
    void NoThanks(float interval);

    /// The sponge offered in slot 3 (empty before `Init` or when every reward sponge is owned).
    const std::string& RewardedSponge() const { return _rewardedSponge; }
    /// Slot 3 offers a sponge; when every reward sponge is owned it offers gems like the others.
    bool OffersSponge() const { return !_rewardedSponge.empty(); }
    /// The gems slot `slot` gives: `rewardBase` x (slot + 1), so 200 for slot 3 when it gives gems.
    static std::int32_t Prize(int slot);
    /// The slot the arrow is on.
    int SelectedReward() const { return _selectedReward; }
    /// The second spin has not been used.
    bool SpinAgainActive() const { return _spinAgainActive; }
    /// The wheel is being left (declined, or its last prize decided): its delayed decisions and
    /// late answers do nothing.
    bool Left() const { return _left; }

private:
    std::string _rewardedSponge;
    int _selectedReward = 0;
    bool _spinAgainActive = true;
    bool _left = false;
    engine::RoutineHandle _spin;
    engine::RoutineHandle _showDecline;
};

}  // namespace Manager
