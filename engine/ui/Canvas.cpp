#include "engine/ui/Canvas.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiLayout.h"
#include "engine/world/World.h"

#include <algorithm>

namespace engine {

void Canvas::Awake() {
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
    return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

void Canvas::FitToScreen() {
    if (!IsRootCanvas()) return;
    const float scale = ScaleFactor();
    const glm::vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    RectTransform& rect = RectTransform::Of(gameObject());
    rect.SetAnchors(glm::vec2{0.0f}, glm::vec2{0.0f});
    rect.SetPivot(glm::vec2{0.5f});
    rect.SetSizeDelta(screen / scale);
    // Position and scale live on the transform; the world maps canvas units onto pixels.
    if (transform().Parent()) {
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
    std::vector<Canvas*> found;
    for (int i = 0; i < scene.RootCount(); ++i)
        for (Canvas* c : scene.GetRoot(i).GetComponentsInChildren<Canvas>())
            if (c->enabled && c->IsRootCanvas()) found.push_back(c);
    std::stable_sort(found.begin(), found.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return found;
}

}  // namespace engine
