/*
 * Builds view and projection matrices from a camera's transform and lens fields, chains both to
 * map world points to screen positions, and picks the scene's main camera.
 */
#include "engine/render/Camera.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

glm::mat4 Camera::ViewMatrix() const {
    // Scale is not part of a view: only position and rotation of the rig count.
    const glm::mat4 eye = glm::translate(glm::mat4(1.0f), transform().Position()) * glm::mat4_cast(transform().Rotation());
    // The engine's forward is +z; the renderer's eye looks down -z.
    return glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) * glm::inverse(eye);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Keeps the depth range from collapsing: near 0.3 with far 0.1 gives far 0.6.
    const float farPlane = std::max(farClipPlane, nearPlane * 2.0f);
    return glm::perspective(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, nearPlane, farPlane);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world, glm::vec2 screen) const {
    const glm::vec4 eye = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(screen.x / std::max(screen.y, 1.0f)) * eye;
    if (clip.w == 0.0f) return {0.0f, 0.0f, 0.0f};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // The third component is the distance along the camera's forward axis; at or below zero the
    // point isn't in front, and x and y are then mirrored, so check it first.
    return {(ndc.x * 0.5f + 0.5f) * screen.x, (ndc.y * 0.5f + 0.5f) * screen.y, -eye.z};
}

// Highest depth wins; on a tie the strict comparison keeps the first one found in root order. Null
// when no camera qualifies.
const Camera* Camera::Main(const Scene& scene) {
    const Camera* best = nullptr;
    for (int i = 0; i < scene.RootCount(); ++i)
        for (const Camera* c : scene.GetRoot(i).GetComponentsInChildren<Camera>())
            if (c->enabled && !c->gameObject().IsDestroying() && (!best || c->depth > best->depth)) best = c;
    return best;
}

}  // namespace engine
