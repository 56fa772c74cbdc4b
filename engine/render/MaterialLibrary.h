#pragma once
// Materials shared by name: every prefab or scene builder that names "Painted" gets the same
// Material, so one colour change reaches all of them.

#include "engine/render/Material.h"

#include <memory>
#include <string_view>

namespace engine {

class MaterialLibrary {
public:
    /// The material called `name`, made (white) on first use; `created` says whether it was.
    static std::shared_ptr<Material> Get(std::string_view name, bool* created = nullptr);
    /// The material called `name`, or null when nobody made it yet.
    static std::shared_ptr<Material> Find(std::string_view name);
    /// Forgets every material (renderers keep the ones they hold).
    static void Clear();
};

}  // namespace engine
