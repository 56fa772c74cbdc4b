/*
 * Flattens the scene into items that hold a copied world matrix and shared ownership of mesh and
 * material, so the list outlives the objects it came from.
 */
#include "engine/render/RenderList.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"

namespace engine {

std::vector<RenderItem> CollectRenderList(const Scene& scene) {
    std::vector<RenderItem> items;
    for (int i = 0; i < scene.RootCount(); ++i) {
        for (MeshRenderer* renderer : scene.GetRoot(i).GetComponentsInChildren<MeshRenderer>()) {
            GameObject& object = renderer->gameObject();
            if (!renderer->enabled || object.IsDestroying()) continue;
            const auto* filter = object.GetComponent<MeshFilter>();
            // Every item therefore has a non-null mesh, while a null material is let through.
            if (!filter || !filter->mesh) continue;
            items.push_back({object.transform().LocalToWorldMatrix(), filter->mesh, renderer->sharedMaterial});
        }
    }
    return items;
}

}  // namespace engine
