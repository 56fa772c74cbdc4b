#include "engine/ui/UiLayout.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

void Fit(GameObject& object) {
    if (!object.ActiveInHierarchy()) return;
    Transform& t = object.transform();
    for (int i = 0; i < t.ChildCount(); ++i) Fit(t.GetChild(i).gameObject());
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

void Place(GameObject& object) {
    if (!object.ActiveInHierarchy()) return;
    if (auto* group = object.GetComponent<LayoutGroup>(); group && group->enabled) group->SetLayout();
    Transform& t = object.transform();
    for (int i = 0; i < t.ChildCount(); ++i) Place(t.GetChild(i).gameObject());
    // Once its content has its final size: a content moved past its limits comes back.
    if (auto* scroll = object.GetComponent<ScrollRect>(); scroll && scroll->enabled) scroll->KeepContentInLimits();
}

}  // namespace

void UiLayout::Rebuild(Scene& scene) {
    for (Canvas* canvas : Canvas::RootCanvases(scene)) {
        canvas->FitToScreen();
        Fit(canvas->gameObject());
        Place(canvas->gameObject());
    }
}

LayoutSystem& LayoutSystem::Ensure(World& world) {
    if (auto* existing = world.GetSystem<LayoutSystem>()) return *existing;
    return world.AddSystem<LayoutSystem>(FramePhase::Late, world);
}

void LayoutSystem::OnFrame() { UiLayout::Rebuild(_world->GetScene()); }

}  // namespace engine
