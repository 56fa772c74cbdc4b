#pragma once
// Finds the widgets of one document (a screen or panel built from a prefab) by their path below
// the document's root, for the code that binds fields and listeners to them. A missing object or
// component is an authoring fault: one error line naming the document and the path, and a null
// result the caller can step over.
//
//     engine::WidgetFinder find(panelRoot, "UI/OfflineGift");
//     offlineGiftAmount = find.Ref<engine::Text>("Panel/Amount");
//     find.OnClick("Panel/Claim", *this, &OfflineGift::Claim);

#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class WidgetFinder {
public:
    /// Looks below `root`; `document` names it in error lines.
    WidgetFinder(GameObject& root, std::string document) : _root(&root), _document(std::move(document)) {}

    /// The document's root.
    GameObject& Root() const { return *_root; }
    /// The document's name.
    const std::string& Document() const { return _document; }

    /// The object at `path` below the root ("" is the root), or null with an error line.
    GameObject* Object(std::string_view path) const;
    /// The first T on the object at `path`, or null with one error line (no object, or no T on it).
    template <class T>
    T* Get(std::string_view path) const {
        GameObject* object = Object(path);
        if (!object) return nullptr;
        if (T* found = object->GetComponent<T>()) return found;
        MissingComponent(path, TypeName(typeid(T)));
        return nullptr;
    }
    /// `Get` as a handle (empty when missing).
    template <class T>
    engine::Ref<T> Ref(std::string_view path) const {
        return engine::Ref<T>(Get<T>(path));
    }
    /// The object at `path` as a handle (empty when missing).
    engine::Ref<GameObject> ObjectRef(std::string_view path) const { return engine::Ref<GameObject>(Object(path)); }

    /// Adds `call` to the click listeners of the button at `path`; false (logged) without one.
    bool OnClick(std::string_view path, std::function<void()> call) const;
    /// Adds `method` on `target` to the click listeners of the button at `path`.
    template <class T>
    bool OnClick(std::string_view path, T& target, void (T::*method)()) const {
        Button* button = Get<Button>(path);
        if (!button) return false;
        button->onClick.AddListener(target, method);
        return true;
    }

private:
    void MissingComponent(std::string_view path, const std::string& type) const;

    GameObject* _root;
    std::string _document;
};

}  // namespace engine
