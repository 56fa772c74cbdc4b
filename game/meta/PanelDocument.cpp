#include "game/meta/PanelDocument.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace Manager {

namespace {

// A document is read with no parent, so a widget anchored to an edge of a stretched panel gets
// its place from a panel of no size; under the canvas it must keep the offset it was authored
// with. Parents first, so that each child measures from its parent's final rectangle.
void ReAnchor(const engine::GameObject& authored, engine::GameObject& copy) {
    const auto* from = authored.GetComponent<engine::RectTransform>();
    if (auto* to = copy.GetComponent<engine::RectTransform>(); from && to) to->SetAnchoredPosition(from->AnchoredPosition());
    const engine::Transform& a = authored.transform();
    engine::Transform& c = copy.transform();
    for (int i = 0; i < a.ChildCount() && i < c.ChildCount(); ++i) ReAnchor(a.GetChild(i).gameObject(), c.GetChild(i).gameObject());
}

}  // namespace

engine::GameObject& PanelDocument::Instantiate(std::string_view document, engine::Transform& parent) {
    engine::Scene* scene = parent.gameObject().GetScene();
    if (auto prefab = engine::Resources::Load<engine::GameObject>(document)) {
        engine::GameObject& copy = scene->Instantiate(*prefab, &parent);
        ReAnchor(*prefab, copy);
        return copy;
    }
    engine::Log::Error("{}: the panel document cannot be loaded; the panel is empty", document);
    const std::size_t slash = document.rfind('/');
    return scene->CreateObject(std::string(slash == std::string_view::npos ? document : document.substr(slash + 1)), &parent);
}

}  // namespace Manager
