#pragma once
// The paved plinth the building stands on, with the building's soft shadow in its picture: a flat
// piece under the building, sized to each level's footprint so the shadow's middle lies under the
// walls.

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace Building {

class Plinth final : public engine::ComponentOf<Plinth> {
public:
    /// The picture's side per cell of footprint, and what it adds: the shadow's middle, 56 % of
    /// the picture, then covers the building with a little to spare.
    float perCell = 1.6f;
    float extra = 1.0f;

    /// Follows the play controller's footprint.
    void Update() override;

private:
    glm::ivec3 _footprint{-1};
};

}  // namespace Building
