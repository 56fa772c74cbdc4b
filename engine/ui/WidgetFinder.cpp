/*
 * Resolves paths to objects and buttons, logging a miss once: Object reports a missing object,
 * MissingComponent an object that exists but lacks the component.
 */
#include "engine/ui/WidgetFinder.h"

#include "engine/log/Log.h"
#include "engine/scene/Transform.h"

namespace engine {

GameObject* WidgetFinder::Object(std::string_view path) const {
    if (path.empty()) return _root;
    if (Transform* t = _root->transform().Find(path)) return &t->gameObject();
    Log::Error("{}: no widget at '{}'", _document, path);
    return nullptr;
}

void WidgetFinder::MissingComponent(std::string_view path, const std::string& type) const {
    Log::Error("{}: no {} on the widget at '{}'", _document, type, path);
}

bool WidgetFinder::OnClick(std::string_view path, std::function<void()> call) const {
    Button* button = Get<Button>(path);
    // Get has already logged the miss, so nothing more is written here.
    if (!button) return false;
    button->onClick.AddListener(std::move(call));
    return true;
}

}  // namespace engine
