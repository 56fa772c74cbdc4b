#pragma once
// Finds the widgets of a panel document by path under the panel's root. A missing path is one
// error line naming the document and the path, and an empty reference: the panel goes on without
// that widget.

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <string>
#include <string_view>

namespace Manager {

class PanelBinding {
public:
    PanelBinding(std::string_view document, engine::GameObject& root) : _document(document), _root(root) {}

    /// The object at `path` under the root (empty: the root itself), or null with an error line.
    engine::GameObject* Object(std::string_view path) const;
    /// The component T on the object at `path`, or empty with an error line.
    template <class T>
    engine::Ref<T> Get(std::string_view path) const {
        engine::GameObject* object = Object(path);
        if (!object) return {};
        if (T* component = object->GetComponent<T>()) return engine::Ref<T>(*component);
        Missing(path, "has no such widget");
        return {};
    }

    /// A copy of the panel document under `parent`; an empty object named after the document when
    /// the document cannot be loaded (logged).
    static engine::GameObject& Instantiate(std::string_view document, engine::Transform& parent);

private:
    void Missing(std::string_view path, std::string_view what) const;

    std::string _document;
    engine::GameObject& _root;
};

}  // namespace Manager
