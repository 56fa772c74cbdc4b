#pragma once
// Triangle geometry: vertices with normals and texture coordinates, and an index list whose
// triangles wind counter-clockwise seen from outside (the front face).

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

class Mesh {
public:
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  ///< three per triangle

    /// How many triangles the index list holds.
    std::size_t TriangleCount() const { return indices.size() / 3; }
    /// The smallest and largest corner of the box around every vertex (zero when empty).
    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;
};

/// The eight corners of the box from `lo` to `hi`.
inline std::array<glm::vec3, 8> BoxCorners(glm::vec3 lo, glm::vec3 hi) {
    return {{{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
             {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}}};
}

}  // namespace engine
