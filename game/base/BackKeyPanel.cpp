#include "game/base/BackKeyPanel.h"

#include "engine/scene/Transform.h"

#include <utility>
#include <vector>

namespace Manager {

namespace {

// Where an object is drawn among the interface: the sibling index of its screen under the canvas,
// then its depth (a popup lies over the panel that holds it).
std::pair<int, int> Layer(const engine::GameObject& object) {
    const engine::Transform* t = &object.transform();
    int depth = 0;
    while (t->Parent() && t->Parent()->Parent()) {
        t = t->Parent();
        ++depth;
    }
    return {t->GetSiblingIndex(), depth};
}

}  // namespace

BackKeyPanel& BackKeyPanel::Register(engine::GameObject& panel, std::function<void(engine::GameObject&)> close,
                                     std::function<bool(const engine::GameObject&)> isOpen) {
    BackKeyPanel* mark = panel.GetComponent<BackKeyPanel>();
    if (!mark) mark = &panel.AddComponent<BackKeyPanel>();
    mark->close = std::move(close);
    mark->isOpen = std::move(isOpen);
    return *mark;
}

bool BackKeyPanel::CloseTopmost(const engine::Scene& scene) {
    BackKeyPanel* top = nullptr;
    for (int i = 0; i < scene.RootCount(); ++i) {
        for (BackKeyPanel* mark : scene.GetRoot(i).GetComponentsInChildren<BackKeyPanel>()) {
            if (!mark->enabled || !mark->close || (mark->isOpen && !mark->isOpen(mark->gameObject()))) continue;
            if (!top || Layer(top->gameObject()) < Layer(mark->gameObject())) top = mark;
        }
    }
    if (!top) return false;
    top->close(top->gameObject());
    return true;
}

}  // namespace Manager
