/*
 * Keeps a per-world register of awoken canvases, sizes root canvases to the screen and yields them
 * in drawing order. Awake enters a canvas in the register and fits it if no canvas is above it;
 * OnDestroy takes it out again. RootCanvases starts from that register rather than from the
 * scene's objects, so a canvas that has not awoken is not found.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiLayout.h"
#include "engine/scene/FrameSystem.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {
namespace {

// The awoken canvases of one world; the world owns it, so nothing outlives the world.
class CanvasList final : public FrameSystem {
public:
    // Plain pointers that own nothing: Awake adds them and Forget must remove them before the
    // canvas goes, or RootCanvases would follow a dangling one.
    std::vector<Canvas*> canvases;
};

CanvasList* FindList(const World& world) { return world.GetSystem<CanvasList>(); }

CanvasList& ListOf(World& world) {
    if (CanvasList* list = world.GetSystem<CanvasList>()) return *list;
    return world.AddSystem<CanvasList>(FramePhase::Late);
}

}  // namespace

// Only awoken canvases are listed, and every awoken component hears OnDestroy before it goes.
Canvas::~Canvas() = default;

void Canvas::OnDestroy() { Forget(); }

void Canvas::Forget() {
    // Looks the list up without creating it, so a canvas ending in a world that has no list leaves
    // none behind.
    if (CanvasList* list = FindList(world())) {
        auto& awoken = list->canvases;
        awoken.erase(std::remove(awoken.begin(), awoken.end(), this), awoken.end());
    }
}

void Canvas::Awake() {
    auto& awoken = ListOf(world()).canvases;
    // The search keeps a canvas from being listed twice, which would make RootCanvases return it
    // twice.
    if (std::find(awoken.begin(), awoken.end(), this) == awoken.end()) awoken.push_back(this);
    RectTransform::Of(gameObject());
    if (IsRootCanvas()) FitToScreen();
}

float Canvas::ScaleFactor() const {
    const auto* scaler = gameObject().GetComponent<CanvasScaler>();
    const glm::vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return scaler && scaler->enabled ? scaler->ScaleFactorFor(screen) : 1.0f;
}

bool Canvas::IsRootCanvas() const {
    const Transform* parent = transform().Parent();
    // The search begins at the parent so that this canvas cannot find itself.
    return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

void Canvas::FitToScreen() {
    if (!IsRootCanvas()) return;
    const float scale = ScaleFactor();
    const glm::vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    RectTransform& rect = RectTransform::Of(gameObject());
    rect.SetAnchors(glm::vec2{0.0f}, glm::vec2{0.0f});
    rect.SetPivot(glm::vec2{0.5f});
    // With both anchors at one point the size delta is the whole size. A 540 x 960 screen at scale
    // 0.5 gives 1080 x 1920 canvas units.
    rect.SetSizeDelta(screen / scale);
    // Position and scale live on the transform; the world maps canvas units onto pixels.
    if (transform().Parent()) {
        // The pivot is the centre, so half the screen size puts the canvas's corner at the world
        // origin: (270, 480) for 540 x 960.
        transform().SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
    } else {
        transform().SetLocalPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
    }
    transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform().SetLocalScale({scale, scale, 1.0f});
}

void Canvas::ForceUpdateCanvases() {
    if (World* world = World::Current()) UiLayout::Rebuild(world->GetScene());
}

std::vector<Canvas*> Canvas::RootCanvases(const Scene& scene) {
    // Scene order is the depth-first order of the objects: the lexicographic order of the sibling
    // indices from the root down.
    std::vector<std::pair<std::vector<int>, Canvas*>> found;
    const CanvasList* list = FindList(scene.GetWorld());
    if (!list) return {};
    for (Canvas* c : list->canvases) {
        const GameObject& object = c->gameObject();
        if (object.GetScene() != &scene || !object.ActiveInHierarchy() || !c->enabled || !c->IsRootCanvas()) continue;
        std::vector<int> path;
        const Transform* t = &object.transform();
        // Indices are gathered from the object upwards, then reversed: child 3 of child 0 of root
        // 2 collects 3, 0, 2 and becomes 2, 0, 3.
        for (; t->Parent(); t = t->Parent()) path.push_back(t->GetSiblingIndex());
        int root = 0;
        while (root < scene.RootCount() && &scene.GetRoot(root) != &t->gameObject()) ++root;
        path.push_back(root);
        std::reverse(path.begin(), path.end());
        found.emplace_back(std::move(path), c);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.second->sortingOrder != b.second->sortingOrder) return a.second->sortingOrder < b.second->sortingOrder;
        return a.first < b.first;
    });
    std::vector<Canvas*> canvases;
    canvases.reserve(found.size());
    for (auto& entry : found) canvases.push_back(entry.second);
    return canvases;
}

}  // namespace engine
