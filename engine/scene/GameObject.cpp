/*
 * Builds the object tree and keeps each object's cached active state in step with its own flag and
 * its parent's state. A change is passed down the tree, waking components that become active for
 * the first time and stopping the routines of those that become inactive. Templates have no scene,
 * so only their flags change.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(std::string objectName, Scene* scene)
    : name(std::move(objectName)), _scene(scene) {}

GameObject::~GameObject() = default;

std::unique_ptr<GameObject> GameObject::CreateTemplate(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name), nullptr));
}

std::string GameObject::Path(const GameObject* ancestor) const {
    std::string path = name;
    // For Canvas/Main/Play, passing Canvas as the ancestor gives "Main/Play".
    for (const Transform* t = _transform.Parent(); t && &t->gameObject() != ancestor; t = t->Parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

GameObject& GameObject::CreateChild(std::string childName) {
    std::unique_ptr<GameObject> child(new GameObject(std::move(childName), _scene));
    GameObject& ref = *child;
    child->_transform.Attach(&_transform, std::move(child));
    ref._activeInHierarchy = _activeInHierarchy;
    return ref;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    const Transform* parent = _transform.Parent();
    RefreshActive(parent ? parent->gameObject().ActiveInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && _activeSelf;
    // Descendants depend on this value alone from above, so if it is unchanged they need no visit.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    if (_scene) {
        // An index stays usable if waking a component adds another and the vector grows.
        for (std::size_t i = 0; i < _components.size(); ++i) {
            Component& c = *_components[i];
            if (now && !c._awoken) _scene->Awaken(c);
            if (!now) _scene->GetWorld().GetRoutines().StopAll(c);
        }
    }
    for (int i = 0; i < _transform.ChildCount(); ++i)
        _transform.GetChild(i).gameObject().RefreshActive(now);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._gameObject = this;
    _components.push_back(std::move(component));
    // Comes last, so the component already has its object and owner when it wakes.
    if (_scene && _activeInHierarchy) _scene->Awaken(c);
}

}  // namespace engine
