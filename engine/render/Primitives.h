#pragma once
// The engine's built-in meshes, each inside the unit cube centred on the origin:
//
//   Box         1 x 1 x 1
//   RoundedBox  the box with edges and corners rounded at a radius of 0.1, in one flat bevel
//   Wedge       a ramp: full bottom (y = -0.5) and back (z = +0.5) faces, sloping from the
//               bottom front edge up to the top back edge
//   Cylinder    radius 0.5, height 1, along y
//   Sphere      radius 0.5
//   Quad        1 x 1 in the x-y plane, facing -z (towards a camera in front of it)
//
// Each is built once and shared.

#include "engine/render/Mesh.h"

#include <array>
#include <memory>
#include <string_view>

namespace engine {

enum class PrimitiveType { Box, RoundedBox, Wedge, Cylinder, Sphere, Quad };

class Primitives {
public:
    static constexpr std::array<PrimitiveType, 6> kAll = {PrimitiveType::Box,      PrimitiveType::RoundedBox,
                                                         PrimitiveType::Wedge,    PrimitiveType::Cylinder,
                                                         PrimitiveType::Sphere,   PrimitiveType::Quad};

    /// The shared mesh of a primitive.
    static std::shared_ptr<const Mesh> Get(PrimitiveType type);
    /// The primitive named "Box", "RoundedBox", "Wedge", "Cylinder", "Sphere" or "Quad"; null for
    /// any other name.
    static std::shared_ptr<const Mesh> Find(std::string_view name);
    /// The name a primitive goes by in prefab descriptions.
    static std::string_view Name(PrimitiveType type);
};

}  // namespace engine
