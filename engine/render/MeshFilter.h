#pragma once
// Which mesh an object shows. Copies share the mesh.

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine {

class MeshFilter : public ComponentOf<MeshFilter> {
public:
    std::shared_ptr<const Mesh> mesh;
};

}  // namespace engine
