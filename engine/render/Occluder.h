#pragma once
// A solid box that hides what lies wholly behind it: a mesh instance that the camera could only
// see through the box is left out of the frame. `center` and `size` give the box in its object's
// own space (it moves, turns and scales with the object). What the box stands for must really be
// opaque on every side the camera sees it from; the camera inside the box hides nothing.

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

class Occluder final : public ComponentOf<Occluder> {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
};

}  // namespace engine
