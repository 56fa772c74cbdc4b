/*
 * Resolves paths under a panel's root and copies panel documents into a scene, logging a failure
 * instead of stopping on it.
 */
#include "game/meta/PanelBinding.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"

namespace Manager {

engine::GameObject* PanelBinding::Object(std::string_view path) const {
    if (path.empty()) return &_root;
    if (engine::Transform* found = _root.transform().Find(path)) return &found->gameObject();
    Missing(path, "is missing");
    return nullptr;
}

void PanelBinding::Missing(std::string_view path, std::string_view what) const {
    engine::Log::Error("{}: '{}' {}", _document, path, what);
}

engine::GameObject& PanelBinding::Instantiate(std::string_view document, engine::Transform& parent) {
    // The parent must already belong to a scene, since both the copy and the fallback are created
    // through it.
    engine::Scene* scene = parent.gameObject().GetScene();
    if (auto prefab = engine::Resources::Load<engine::GameObject>(document))
        return scene->Instantiate(*prefab, &parent);
    engine::Log::Error("{}: the panel document cannot be loaded; the panel is empty", document);
    // The fallback is named by the part after the last slash, so "UI/OfflineGift" gives
    // "OfflineGift"; a name without a slash is used whole.
    const std::size_t slash = document.rfind('/');
    return scene->CreateObject(std::string(slash == std::string_view::npos ? document : document.substr(slash + 1)), &parent);
}

}  // namespace Manager
