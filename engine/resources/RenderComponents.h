#pragma once
// The render components as prefab descriptions write them:
//
//   {"type": "MeshFilter", "mesh": "RoundedBox"}
//   {"type": "MeshRenderer", "material": "Painted", "color": [1, 0.5, 0, 1]}
//
// "mesh" names a primitive (see Primitives.h); a MeshRenderer may carry "mesh" too, which gives
// its object a MeshFilter. A named material is shared by every renderer that names it; its colour
// is the one given where it is first named (a different colour given later is reported and
// ignored). A colour without a material name makes a material of the renderer's own. Colours are
// [r, g, b], [r, g, b, a] or {"r":..,"g":..,"b":..,"a":..}, each 0..1.

#include "engine/json/JsonUtility.h"

#include <glm/vec4.hpp>

namespace engine {

/// Reads a colour written as above into `out` (unchanged on error).
JsonResult ReadColour(const Json& j, glm::vec4& out);

/// Adds MeshFilter and MeshRenderer to the component registry.
void RegisterRenderComponents();

}  // namespace engine
