#pragma once
// What a frame draws: every enabled mesh renderer on an active object of the scene that has a
// mesh, with its world matrix, in scene order. A backend turns the list into draw calls.

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

class Scene;

struct RenderItem {
    glm::mat4 world{1.0f};
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Material> material;  ///< null: plain white
};

/// The renderable meshes of `scene`, depth first from its roots.
std::vector<RenderItem> CollectRenderList(const Scene& scene);

}  // namespace engine
