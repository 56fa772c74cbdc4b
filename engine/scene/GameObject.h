#pragma once
// A named object of the scene: an active flag, a transform, and components.
//
// Objects are created by a scene (`Scene::CreateObject`, `Scene::Instantiate`, `CreateChild`) and
// owned by their parent, or by the scene at its root. A template made with `CreateTemplate` lives
// outside any scene: its components are never awoken or updated, it only serves to be copied.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

class Scene;

class GameObject : public Tracked {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    /// A template object outside any scene, to be copied by `Scene::Instantiate`.
    static std::unique_ptr<GameObject> CreateTemplate(std::string name);

    std::string name;

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    /// The scene this object lives in; null for a template.
    Scene* GetScene() const { return _scene; }

    /// The names from the top of this object's tree down to it, joined by "/" ("Canvas/Main/Play"):
    /// the path `Scene::Find` reads. With `ancestor`, only the names below that object.
    std::string Path(const GameObject* ancestor = nullptr) const;

    /// Creates a child at the end of this object's children, in the same scene (or template).
    GameObject& CreateChild(std::string childName);

    // --- activation ---
    bool ActiveSelf() const { return _activeSelf; }
    /// Active itself and under active parents: only such objects take part in the frame.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Deactivating stops the routines of the object's components and of everything below it.
    void SetActive(bool active);

    /// Destruction was asked for; it completes at the end of the frame.
    bool IsDestroying() const { return _destroying; }

    // --- components ---
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    /// The first component of type T (or derived from it), or null.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = As<T>(*c)) return t;
        return nullptr;
    }
    /// The first T on this object or below it, depth first, skipping inactive objects unless
    /// `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(includeInactive, [&](const GameObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    /// Every T on this object and below it, depth first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> all;
        Walk(includeInactive, [&](const GameObject& o) {
            for (auto& c : o._components)
                if (auto* t = As<T>(*c)) all.push_back(t);
            return true;
        });
        return all;
    }
    /// The first T on this object or one of its parents, or null.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Scene;
    friend class Transform;
    GameObject(std::string objectName, Scene* scene);

    void Attach(std::unique_ptr<Component> component);
    // `dynamic_cast<T*>(&c)`, remembered per dynamic type. A dynamic_cast that fails compares the
    // names of every base of the component's type, and the lookups above fail for nearly every
    // component they pass: the layout pass and the render list run them over the whole interface
    // each frame. The same complete type always puts its T at the same offset, so one real cast
    // per type answers for every later component of that type. Per thread, so that tools which
    // build objects on several threads share nothing.
    struct CastMemo {
        static constexpr std::size_t kSlots = 64;
        static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
        const std::type_info* type[kSlots] = {};
        std::ptrdiff_t offset[kSlots] = {};  // from the Component to its T, or kNone: not a T
    };
    template <class T>
    static T* As(Component& c) {
        thread_local CastMemo memo;
        const std::type_info* type = &typeid(c);
        std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) % CastMemo::kSlots;
        for (std::size_t probe = 0; probe < CastMemo::kSlots; ++probe, slot = (slot + 1) % CastMemo::kSlots) {
            if (memo.type[slot] == type) {
                if (memo.offset[slot] == CastMemo::kNone) return nullptr;
                return reinterpret_cast<T*>(reinterpret_cast<char*>(&c) + memo.offset[slot]);
            }
            if (!memo.type[slot]) {
                T* cast = dynamic_cast<T*>(&c);
                memo.type[slot] = type;
                memo.offset[slot] = cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(&c) : CastMemo::kNone;
                return cast;
            }
        }
        return dynamic_cast<T*>(&c);  // more types than the memo has room for
    }
    // Visits this object and its descendants depth first until `visit` returns false.
    template <class F>
    bool Walk(bool includeInactive, F&& visit) const {
        if (!includeInactive && !_activeInHierarchy) return true;
        if (!visit(*this)) return false;
        for (int i = 0; i < _transform.ChildCount(); ++i)
            if (!_transform.GetChild(i).gameObject().Walk(includeInactive, visit)) return false;
        return true;
    }
    void RefreshActive(bool parentActive);

    Transform _transform{*this};
    std::vector<std::unique_ptr<Component>> _components;
    Scene* _scene = nullptr;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
    bool _persistent = false;
};

}  // namespace engine
