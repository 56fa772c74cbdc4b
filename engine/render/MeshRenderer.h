#pragma once
// Draws its object's mesh (from the MeshFilter beside it) with a shared material. Copies share
// the material: recolouring it recolours every renderer that holds it; giving one renderer another
// material (`sharedMaterial = ...`) changes only that renderer.

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {

class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    std::shared_ptr<Material> sharedMaterial;

    /// The colour it draws with: its material's, or white without one.
    glm::vec4 Color() const { return sharedMaterial ? sharedMaterial->Color() : glm::vec4(1.0f); }
};

}  // namespace engine
