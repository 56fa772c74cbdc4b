#include "engine/ui/UiLayout.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// What takes part in the layout pass, in the order each woke.
class LayoutParts final : public FrameSystem {
public:
    std::vector<Component*> parts;
};

LayoutParts* FindParts(const World& world) { return world.GetSystem<LayoutParts>(); }

// One object's turn in the pass: its place in its canvas's tree (sibling indices from the
// canvas down) and whether it comes as the walk enters the object or as it leaves it.
struct Turn {
    std::vector<int> path;
    bool leaving;
    GameObject* object;
};

// The order of a walk down the tree: an object is entered before everything below it and left
// after it, and siblings come in order.
bool Earlier(const Turn& a, const Turn& b) {
    const std::size_t common = std::min(a.path.size(), b.path.size());
    for (std::size_t i = 0; i < common; ++i)
        if (a.path[i] != b.path[i]) return a.path[i] < b.path[i];
    if (a.path.size() == b.path.size()) return !a.leaving && b.leaving;
    return a.path.size() < b.path.size() ? !a.leaving : b.leaving;
}

void Fit(GameObject& object) {
    auto* fitter = object.GetComponent<ContentSizeFitter>();
    if (!fitter || !fitter->enabled) return;
    auto* group = object.GetComponent<LayoutGroup>();
    auto* rect = object.GetComponent<RectTransform>();
    const auto* label = object.GetComponent<Text>();
    const bool byGroup = group && group->enabled;
    if (!rect || (!byGroup && !(label && label->enabled))) return;
    // A label fits its own text; a layout group what its children need.
    const glm::vec2 preferred = byGroup ? group->PreferredSize() : label->PreferredSize();
    if (fitter->horizontalFit == ContentSizeFitter::FitMode::PreferredSize)
        rect->SetSizeWithCurrentAnchors(RectAxis::Horizontal, preferred.x);
    if (fitter->verticalFit == ContentSizeFitter::FitMode::PreferredSize)
        rect->SetSizeWithCurrentAnchors(RectAxis::Vertical, preferred.y);
}

void PlaceChildren(GameObject& object) {
    if (auto* group = object.GetComponent<LayoutGroup>(); group && group->enabled) group->SetLayout();
}

// Once its content has its final size: a content moved past its limits comes back.
void KeepInLimits(GameObject& object) {
    if (auto* scroll = object.GetComponent<ScrollRect>(); scroll && scroll->enabled) scroll->KeepContentInLimits();
}

}  // namespace

void UiLayout::Rebuild(Scene& scene) {
    const LayoutParts* list = FindParts(scene.GetWorld());
    std::vector<GameObject*> objects;
    std::vector<Turn> fits, places;
    for (Canvas* canvas : Canvas::RootCanvases(scene)) {
        canvas->FitToScreen();
        if (!list) continue;
        // The parts on active objects under this canvas, each object once.
        objects.clear();
        fits.clear();
        places.clear();
        const Transform& root = canvas->transform();
        for (Component* part : list->parts) {
            GameObject& object = part->gameObject();
            if (!object.ActiveInHierarchy() || std::find(objects.begin(), objects.end(), &object) != objects.end()) continue;
            std::vector<int> path;
            const Transform* t = &object.transform();
            for (; t && t != &root; t = t->Parent()) path.push_back(t->GetSiblingIndex());
            if (!t) continue;  // under another canvas, or none
            std::reverse(path.begin(), path.end());
            objects.push_back(&object);
            if (object.GetComponent<ContentSizeFitter>()) fits.push_back({path, true, &object});
            if (object.GetComponent<LayoutGroup>()) places.push_back({path, false, &object});
            if (object.GetComponent<ScrollRect>()) places.push_back({std::move(path), true, &object});
        }
        // Fitters deepest first; then groups as the walk enters them, scroll views as it leaves.
        std::sort(fits.begin(), fits.end(), Earlier);
        std::sort(places.begin(), places.end(), Earlier);
        for (const Turn& turn : fits) Fit(*turn.object);
        for (const Turn& turn : places) turn.leaving ? KeepInLimits(*turn.object) : PlaceChildren(*turn.object);
    }
}

void UiLayout::Join(Component& part) {
    World& world = part.gameObject().GetScene()->GetWorld();
    LayoutParts* list = FindParts(world);
    if (!list) list = &world.AddSystem<LayoutParts>(FramePhase::Late);
    if (std::find(list->parts.begin(), list->parts.end(), &part) == list->parts.end()) list->parts.push_back(&part);
}

void UiLayout::Leave(Component& part) {
    const Scene* scene = part.gameObject().GetScene();
    if (LayoutParts* list = scene ? FindParts(scene->GetWorld()) : nullptr)
        list->parts.erase(std::remove(list->parts.begin(), list->parts.end(), &part), list->parts.end());
}

LayoutSystem& LayoutSystem::Ensure(World& world) {
    if (auto* existing = world.GetSystem<LayoutSystem>()) return *existing;
    return world.AddSystem<LayoutSystem>(FramePhase::Late, world);
}

void LayoutSystem::OnFrame() { UiLayout::Rebuild(_world->GetScene()); }

}  // namespace engine
