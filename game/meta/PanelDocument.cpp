#include "game/meta/PanelDocument.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"

#include <string>

namespace Manager {

engine::GameObject& PanelDocument::Instantiate(std::string_view document, engine::Transform& parent) {
    engine::Scene* scene = parent.gameObject().GetScene();
    if (auto prefab = engine::Resources::Load<engine::GameObject>(document)) return scene->Instantiate(*prefab, &parent);
    engine::Log::Error("{}: the panel document cannot be loaded; the panel is empty", document);
    const std::size_t slash = document.rfind('/');
    return scene->CreateObject(std::string(slash == std::string_view::npos ? document : document.substr(slash + 1)), &parent);
}

}  // namespace Manager
