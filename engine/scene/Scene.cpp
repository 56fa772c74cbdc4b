/*
 * Builds, copies, runs and tears down the objects of one world. Awaken enters a component in
 * `_behaviours` and `_pending`; RunStarts takes it out of `_pending` and, if it has an Update,
 * puts it in `_updates`, which RunUpdates walks. Components remember their slots in the first two
 * lists, so Retire can null an entry without moving the others. Destroy only queues, and
 * FinishDestroys then retires, frees and closes the gaps once the frame's walks are over.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Guard.h"
#include "engine/core/TypeName.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {
namespace {

// The largest size_t, which no list index can reach, so it marks a component that holds no slot.
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

// The label is passed as a lambda, so the string is formatted only if Guarded asks for it.
template <class F>
void Call(Component& c, const char* what, F&& f) {
    Guarded([&] { return fmt::format("{}.{} on '{}'", TypeName(typeid(c)), what, c.gameObject().name); },
            std::forward<F>(f));
}

// Null is accepted because retired components leave null entries in the lists being walked.
bool Live(const Component* c) { return c && c->enabled && c->gameObject().ActiveInHierarchy(); }

}  // namespace

Scene::Scene(World& world) : _world(&world) {}

Scene::~Scene() { DestroyAllNow(); }

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    if (parent) {
        if (parent->gameObject().GetScene() == this) return parent->gameObject().CreateChild(std::move(name));
        Log::Error("Scene: the parent '{}' of '{}' is not in this scene; it goes to the root",
                   parent->gameObject().name, name);
    }
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), this));
    GameObject& ref = *object;
    _roots.push_back(std::move(object));
    return ref;
}

// Builds the copy depth first and records every object and component pair in `map`. Nothing is
// awoken and no reference is remapped here, since a component may refer to a part of the tree that
// is not yet copied.
std::unique_ptr<GameObject> Scene::CloneTree(const GameObject& original, CloneMap& map) {
    std::unique_ptr<GameObject> copy(new GameObject(original.name, this));
    map.Add(&original, copy.get());
    copy->_activeSelf = original._activeSelf;
    copy->_activeInHierarchy = false;  // set once the copy is in place
    Transform& t = copy->_transform;
    t._localPosition = original._transform._localPosition;
    t._localRotation = original._transform._localRotation;
    t._localScale = original._transform._localScale;
    for (auto& c : original._components) {
        std::unique_ptr<Component> cc = c->Clone();
        cc->_gameObject = copy.get();
        map.Add(c.get(), cc.get());
        copy->_components.push_back(std::move(cc));
    }
    for (auto& child : original._transform._children) {
        std::unique_ptr<GameObject> cc = CloneTree(*child, map);
        // Taken before the move, because `cc` no longer owns the object once Attach receives it.
        GameObject& ref = *cc;
        ref._transform.Attach(&t, std::move(cc));
    }
    return copy;
}

// Works in strict order: copy the tree, attach it, let components remap their references through
// the complete map, then activate. Awake therefore never sees a reference that OnCloned has still
// to move.
GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
    if (parent && parent->gameObject().GetScene() != this) {
        Log::Error("Scene: cannot copy '{}' under '{}', which is not in this scene", original.name,
                   parent->gameObject().name);
        parent = nullptr;
    }
    CloneMap map;
    std::unique_ptr<GameObject> copy = CloneTree(original, map);
    GameObject& ref = *copy;
    ref._transform.Attach(parent, std::move(copy));
    // Collected first, so that an OnCloned which adds components or children cannot disturb the
    // walk.
    std::vector<Component*> copied;
    ref.Walk(true, [&](const GameObject& o) {
        for (auto& c : o._components) copied.push_back(c.get());
        return true;
    });
    for (Component* c : copied) Call(*c, "OnCloned", [&] { c->OnCloned(map); });
    // Activation awakens the copy's components, top down.
    ref.RefreshActive(parent ? parent->gameObject().ActiveInHierarchy() : true);
    return ref;
}

// All bookkeeping is done before Awake is called, so a component retired from inside its own Awake
// is found in the lists. The wake order only grows, which keeps it usable as a sort key for
// `_updates`.
void Scene::Awaken(Component& c) {
    c._awoken = true;
    c._wakeOrder = _nextWakeOrder++;
    c._updateSlot = _behaviours.size();
    _behaviours.push_back(&c);
    if (!c._started) {
        c._pendingSlot = _pending.size();
        _pending.push_back(&c);
    }
    Call(c, "Awake", [&] { c.Awake(); });
}

// Inserts by wake order, not start order. With orders 3, 7 and 9 listed, a component that woke
// fifth but was enabled late goes between 3 and 7.
void Scene::AddToUpdates(Component& c) {
    if (c._updating || !c.HasUpdate()) return;
    c._updating = true;
    // Components start in wake order, so this is nearly always an append.
    auto at = std::upper_bound(_updates.begin(), _updates.end(), c._wakeOrder,
                               [](std::uint64_t order, const Updating& u) { return order < u.wakeOrder; });
    _updates.insert(at, Updating{c._wakeOrder, &c});
}

// The entry keeps its wake order when its pointer is nulled, so the list stays sorted and later
// binary searches still work.
void Scene::RemoveFromUpdates(Component& c) {
    if (!c._updating) return;
    c._updating = false;
    auto at = std::lower_bound(_updates.begin(), _updates.end(), c._wakeOrder,
                               [](const Updating& u, std::uint64_t order) { return u.wakeOrder < order; });
    if (at != _updates.end() && at->component == &c) {
        at->component = nullptr;
        ++_updatesVacant;
    }
}

// Closes the gaps and renumbers. If A and C of [A, B, C] have started, [null, B, null] becomes [B]
// and B's slot changes from 1 to 0; a stale slot would make Retire null the wrong entry.
void Scene::CompactPending() {
    std::erase(_pending, nullptr);
    for (std::size_t i = 0; i < _pending.size(); ++i) _pending[i]->_pendingSlot = i;
    _pendingVacant = 0;
}

void Scene::Destroy(GameObject& object) {
    if (object._scene != this) {
        Log::Error("Scene: '{}' is not an object of this scene and cannot be destroyed", object.name);
        return;
    }
    // A second request for the same object is dropped here, so it is queued once.
    if (object._destroying) return;
    object._destroying = true;
    _doomedObjects.emplace_back(object);
}

void Scene::Destroy(Component& component) {
    if (component.gameObject()._scene != this) return;
    _doomedComponents.emplace_back(component);
}

void Scene::DontDestroyOnLoad(GameObject& object) {
    // The flag goes on the root because Unload looks at roots only.
    object.transform().Root().gameObject()._persistent = true;
}

// Destroy merely queues, so `_roots` does not change under this loop.
void Scene::Unload() {
    for (auto& root : _roots)
        if (!root->_persistent) Destroy(*root);
}

// For "/Canvas/Main/Play" the leading slash is dropped, "Canvas" is matched against the roots and
// "Main/Play" is left to Transform::Find. Roots may share a name: if the rest of the path fails
// under one, the next is tried.
GameObject* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& root : _roots) {
        if (root->name != first) continue;
        if (slash == std::string_view::npos) return root.get();
        if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

void Scene::RunStarts() {
    // Components awoken by a Start wait for the next frame, as the frame order promises.
    const std::size_t count = _pending.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _pending[i];
        // An inactive or disabled component keeps its place and is looked at again next frame.
        if (!Live(c)) continue;
        // The component leaves `_pending` and joins `_updates` before Start runs, so its first
        // Update can follow in this same frame.
        c->_started = true;
        _pending[i] = nullptr;
        c->_pendingSlot = kNoSlot;
        ++_pendingVacant;
        AddToUpdates(*c);
        Call(*c, "Start", [&] { c->Start(); });
    }
    if (_pendingVacant > 0) CompactPending();
}

void Scene::RunUpdates() {
    // Indexed, not iterated: an Update may start nothing, but it may retire nothing either until
    // the end of the frame, so entries only ever turn null, never move.
    const std::size_t count = _updates.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _updates[i].component;
        if (Live(c)) Call(*c, "Update", [&] { c->Update(); });
    }
}

// Disabled components are told too, as long as their object is active. The count is fixed up
// front, so components awoken by a handler are not called in this pass.
void Scene::SendApplicationPause(bool paused) {
    const std::size_t count = _behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _behaviours[i];
        if (c && c->gameObject().ActiveInHierarchy())
            Call(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
}

void Scene::SendApplicationQuit() {
    const std::size_t count = _behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _behaviours[i];
        if (c && c->gameObject().ActiveInHierarchy())
            Call(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    }
}

// Routines and delayed calls are stopped even for a component that never woke; OnDestroy is only
// for those that did. The component must still be alive here, and the caller frees it afterwards.
void Scene::Retire(Component& c) {
    _world->GetRoutines().StopAll(c);
    _world->GetDelayedCalls().CancelAll(c);
    if (!c._awoken) return;
    c._awoken = false;  // retired once, even if OnDestroy destroys again
    if (c._updateSlot != kNoSlot) {
        _behaviours[c._updateSlot] = nullptr;
        c._updateSlot = kNoSlot;
        ++_vacant;
    }
    if (c._pendingSlot != kNoSlot) {
        _pending[c._pendingSlot] = nullptr;
        c._pendingSlot = kNoSlot;
        ++_pendingVacant;
    }
    RemoveFromUpdates(c);
    Call(c, "OnDestroy", [&] { c.OnDestroy(); });
}

// Goes parent first. Sizes are read again on each turn, so components or children added by an
// OnDestroy are retired as well.
void Scene::RetireTree(GameObject& root) {
    root._destroying = true;
    for (std::size_t i = 0; i < root._components.size(); ++i) Retire(*root._components[i]);
    for (int i = 0; i < root._transform.ChildCount(); ++i)
        RetireTree(root._transform.GetChild(i).gameObject());
}

void Scene::FinishDestroys() {
    // OnDestroy may destroy more: both lists can grow while they are worked through.
    while (!_doomedObjects.empty() || !_doomedComponents.empty()) {
        for (std::size_t i = 0; i < _doomedComponents.size(); ++i) {
            Component* c = _doomedComponents[i].Get();
            if (!c) continue;
            Retire(*c);
            auto& list = c->gameObject()._components;
            // Searched by pointer after Retire, since OnDestroy may have changed the list.
            std::erase_if(list, [&](auto& p) { return p.get() == c; });
        }
        _doomedComponents.clear();
        for (std::size_t i = 0; i < _doomedObjects.size(); ++i) {
            GameObject* o = _doomedObjects[i].Get();
            if (!o) continue;  // went with a parent destroyed earlier in this loop
            RetireTree(*o);
            o->transform().Detach();  // the returned owner frees the tree here
        }
        _doomedObjects.clear();
    }
    // Entries move only now, when no phase is indexing the lists. `_updates` needs no renumbering
    // because it is searched by wake order.
    if (_vacant > 0) CompactBehaviours();
    if (_pendingVacant > 0) CompactPending();
    if (_updatesVacant > 0) {
        std::erase_if(_updates, [](const Updating& u) { return u.component == nullptr; });
        _updatesVacant = 0;
    }
}

void Scene::CompactBehaviours() {
    std::erase(_behaviours, nullptr);
    for (std::size_t i = 0; i < _behaviours.size(); ++i) _behaviours[i]->_updateSlot = i;
    _vacant = 0;
}

void Scene::DestroyAllNow() {
    while (!_roots.empty()) {
        // Every root is retired before any is freed, so an OnDestroy can still reach objects in
        // other trees.
        for (std::size_t i = 0; i < _roots.size(); ++i) RetireTree(*_roots[i]);
        std::vector<std::unique_ptr<GameObject>> doomed = std::move(_roots);
        _roots.clear();
        doomed.clear();  // OnDestroy may have created new roots: go round again
    }
    _doomedObjects.clear();
    _doomedComponents.clear();
    _behaviours.clear();
    _vacant = 0;
    _pending.clear();
    _pendingVacant = 0;
    _updates.clear();
    _updatesVacant = 0;
}

// An object without a scene is left alone.
void Destroy(GameObject& object) {
    if (Scene* scene = object.GetScene()) scene->Destroy(object);
}

}  // namespace engine
