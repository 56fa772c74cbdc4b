/*
 * Turns the JSON fields of mesh and material components into engine objects. Each apply function
 * takes a component and its fields, and hands back a failed JsonResult naming the field at fault.
 * Meshes are looked up by primitive name. Materials come from the shared MaterialLibrary when
 * named, or are made for one renderer when only a colour is given.
 */
#include "engine/resources/RenderComponents.h"

#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/resources/ComponentRegistry.h"

#include <fmt/format.h>

namespace engine {

// Fills a local colour that starts as opaque white and copies it out only at the end, which keeps
// `out` unchanged on error. Channels left out stay 1: [0.2, 0.4, 0.6] gives alpha 1, and {"g": 0}
// gives (1, 0, 1, 1).
JsonResult ReadColour(const Json& j, glm::vec4& out) {
    glm::vec4 c(1.0f);
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (JsonResult r = ReadJsonValue(j[i], c[static_cast<int>(i)]); !r)
                return JsonResult::Fail(fmt::format("color[{}]: {}", i, r.error));
        }
    } else if (j.is_object()) {
        static const char* const channels[] = {"r", "g", "b", "a"};
        for (int i = 0; i < 4; ++i) {
            auto it = j.find(channels[i]);
            if (it == j.end()) continue;
            if (JsonResult r = ReadJsonValue(*it, c[i]); !r)
                return JsonResult::Fail(fmt::format("color.{}: {}", channels[i], r.error));
        }
    } else {
        return JsonResult::Fail("color: expected [r, g, b], [r, g, b, a] or {\"r\":...}");
    }
    out = c;
    return JsonResult::Ok();
}

namespace {

JsonResult ReadMesh(const Json& j, std::shared_ptr<const Mesh>& out) {
    if (!j.is_string()) return JsonResult::Fail("mesh: expected a primitive's name");
    auto mesh = Primitives::Find(j.get_ref<const std::string&>());
    if (!mesh) return JsonResult::Fail(fmt::format("mesh: unknown primitive '{}'", j.get_ref<const std::string&>()));
    out = std::move(mesh);
    return JsonResult::Ok();
}

JsonResult ApplyMeshFilter(MeshFilter& filter, const Json& fields) {
    auto it = fields.find("mesh");
    if (it == fields.end()) return JsonResult::Fail("mesh: missing");
    return ReadMesh(*it, filter.mesh);
}

JsonResult ApplyMeshRenderer(MeshRenderer& renderer, const Json& fields) {
    if (auto it = fields.find("mesh"); it != fields.end()) {
        MeshFilter* filter = renderer.gameObject().GetComponent<MeshFilter>();
        // A MeshFilter already on the object is reused, so its mesh is replaced and no second
        // filter is added.
        if (!filter) filter = &renderer.gameObject().AddComponent<MeshFilter>();
        if (JsonResult r = ReadMesh(*it, filter->mesh); !r) return r;
    }
    // Kept optional because no colour and white differ below: without a colour the material is
    // left as it is. Reading it first also means a bad colour returns before the library is asked
    // for a material.
    std::optional<glm::vec4> colour;
    if (auto it = fields.find("color"); it != fields.end()) {
        glm::vec4 c(1.0f);
        if (JsonResult r = ReadColour(*it, c); !r) return r;
        colour = c;
    }
    auto nameIt = fields.find("material");
    if (nameIt == fields.end()) {
        if (colour) renderer.sharedMaterial = std::make_shared<Material>(renderer.gameObject().name, *colour);
        return JsonResult::Ok();
    }
    if (!nameIt->is_string() || nameIt->get_ref<const std::string&>().empty())
        return JsonResult::Fail("material: expected a material's name");
    const std::string& name = nameIt->get_ref<const std::string&>();
    bool created = false;
    renderer.sharedMaterial = MaterialLibrary::Get(name, &created);
    if (colour) {
        // Only the renderer that caused the material to be created may colour it, since
        // recolouring later would change every other renderer sharing it. Repeating the same
        // colour is silent.
        if (created) renderer.sharedMaterial->SetColor(*colour);
        else if (renderer.sharedMaterial->Color() != *colour)
            Log::Warning("Prefab: material '{}' already has its colour; the other colour on '{}' is ignored", name,
                         renderer.gameObject().name);
    }
    return JsonResult::Ok();
}

}  // namespace

void RegisterRenderComponents() {
    RegisterComponent<MeshFilter>("MeshFilter", ApplyMeshFilter);
    RegisterComponent<MeshRenderer>("MeshRenderer", ApplyMeshRenderer);
}

}  // namespace engine
