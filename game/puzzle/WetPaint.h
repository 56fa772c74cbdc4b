#pragma once
// Fresh paint is wet: a cell just painted shines and settles to the paint's own look over
// `kSettleSeconds`, in `kSteps` steps. Each step is a material shared by every cell at that step
// (the paint's colour with less sheen each time), so a wall still draws as a few batches, and the
// frame shown at a given tick is always the same.

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/time/Clock.h"

#include <array>
#include <memory>
#include <vector>

namespace Manager {

class WetPaint final : public engine::ComponentOf<WetPaint> {
public:
    static constexpr int kSteps = 4;
    static constexpr float kSettleSeconds = 0.36f;

    /// The settled paint (the painted cells' shared material) that the wet steps are made from.
    void Init(std::shared_ptr<engine::Material> dry);
    /// Shows `face` wet from now, settling to the dry paint.
    void Wet(engine::MeshRenderer& face);
    /// The material of wet step `i` (0 the wettest).
    const std::shared_ptr<engine::Material>& Step(int i) const { return _steps[static_cast<std::size_t>(i)]; }
    /// Faces still wet.
    int WetCount() const { return static_cast<int>(_wet.size()); }

    /// Moves each wet face on to the step its age calls for, and the settled ones to the dry paint.
    void Update() override;

private:
    struct Face {
        engine::Ref<engine::MeshRenderer> face;
        engine::Ticks paintedAt = 0;
    };
    void MatchColour();

    std::shared_ptr<engine::Material> _dry;
    std::array<std::shared_ptr<engine::Material>, kSteps> _steps;
    std::vector<Face> _wet;
};

}  // namespace Manager
