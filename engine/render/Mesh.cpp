/*
 * Finds the corners of a mesh's bounding box with a fresh pass over the vertices on every call, so
 * edited vertices need no cache update.
 */
#include "engine/render/Mesh.h"

namespace engine {

glm::vec3 Mesh::BoundsMin() const {
    if (vertices.empty()) return glm::vec3(0.0f);
    glm::vec3 lo = vertices.front().position;
    for (const auto& v : vertices) lo = glm::min(lo, v.position);
    return lo;
}

glm::vec3 Mesh::BoundsMax() const {
    if (vertices.empty()) return glm::vec3(0.0f);
    glm::vec3 hi = vertices.front().position;
    for (const auto& v : vertices) hi = glm::max(hi, v.position);
    return hi;
}

}  // namespace engine
