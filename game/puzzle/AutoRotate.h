#pragma once
// Spins its object at a constant rate, in degrees per second about x, y and z.

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <glm/glm.hpp>

namespace Vext {

class AutoRotate final : public engine::ComponentOf<AutoRotate> {
public:
    /// Axes the rotation is applied about: the world's or the object's own.
    engine::Space space = engine::Space::Self;
    /// Degrees per second about x, y and z.
    glm::vec3 rotation{0.0f};

    /// Turns by the rate times the frame time.
    void Update() override;
};

}  // namespace Vext
