#pragma once
// A camera: where the 3D scene is seen from. It looks along its object's forward axis (+z, the
// engine's left-handed convention) with a perspective of `fieldOfView` degrees from the bottom of
// the picture to the top, and clears the picture to `backgroundColor` before drawing. The camera
// drawn with is the enabled camera on an active object with the highest `depth` (the first in
// scene order among equals).

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

class Scene;

class Camera final : public ComponentOf<Camera> {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.55f, 0.78f, 0.93f, 1.0f};
    int depth = 0;

    /// World space to the renderer's eye space (right-handed, looking down -z, as OpenGL expects).
    glm::mat4 ViewMatrix() const;
    /// Eye space to clip space for a picture of the given width / height.
    glm::mat4 ProjectionMatrix(float aspect) const;
    /// Where a world point appears on a screen of `screen` pixels: x right, y up from the bottom
    /// left (the UI's and the pointer's space); z is the distance in front of the camera (negative
    /// behind it).
    glm::vec3 WorldToScreenPoint(glm::vec3 world, glm::vec2 screen) const;

    /// The camera a frame is drawn with, or null when the scene has none.
    static const Camera* Main(const Scene& scene);
};

}  // namespace engine
