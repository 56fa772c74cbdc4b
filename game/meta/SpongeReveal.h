#pragma once
// The reveal of a sponge just bought in the shop or won on the wheel: over everything, the new
// skin springs up on a halo with a burst of sparkles under a "New sponge!" ribbon, then goes by
// itself. A tap anywhere or the back key sends it away sooner. It only shows: the sponge is owned,
// selected and saved before it comes up.

#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"

#include <string>
#include <string_view>

namespace Manager {

class SpongeReveal final : public engine::ComponentOf<SpongeReveal>, public engine::IPointerClickHandler {
public:
    /// The reveal's document.
    static constexpr std::string_view kDocument = "UI/SpongeReveal";
    /// Seconds the reveal stays up when nobody taps it away.
    static constexpr float kShowSeconds = 1.8f;

    /// The new sponge's picture, the halo behind it, and the sparkles that burst from it.
    engine::Ref<engine::Image> sponge;
    engine::Ref<engine::Image> halo;
    engine::Ref<engine::ParticleSystem> sparkles;

    /// A copy of the reveal's document under `parent`, hidden, with this component on its root.
    static SpongeReveal& Create(engine::Transform& parent);
    /// Points the widget references at the copied ones.
    void OnCloned(const engine::CloneMap& map) override;

    /// Reveals sponge `spongeId`.
    void Show(const std::string& spongeId);
    /// Sends the reveal away.
    void Hide();
    /// Up on the screen now.
    bool Shown() const;
    /// A tap anywhere on it sends it away.
    void OnPointerClick(const engine::PointerEventData& eventData) override;

private:
    engine::Routine CloseLater();
    engine::RoutineHandle _close;
};

}  // namespace Manager
