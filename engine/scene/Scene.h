#pragma once
// The scene: the root objects of the world, and the parts of the frame that walk them.
//
// Structural changes that would disturb a walk in progress are deferred: `Destroy` takes effect
// at the end of the frame, and a component added during a frame gets its first `Start` and
// `Update` on the next one.

#include "engine/scene/GameObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

class Scene {
public:
    explicit Scene(World& world);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    World& GetWorld() const { return *_world; }

    /// A new, active, empty object under `parent` (null: at the root).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// A copy of `original` (a template or an object of this scene) and everything below it,
    /// placed under `parent` with the original's local position, rotation and scale. References
    /// that components hold into the copied tree are moved onto the copy (`OnCloned`); then the
    /// copy's components are awoken, if it is active.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);

    /// Destroys the object and everything below it at the end of the frame.
    void Destroy(GameObject& object);
    /// Removes one component at the end of the frame.
    void Destroy(Component& component);

    /// Keeps the object's root when the scene is unloaded.
    void DontDestroyOnLoad(GameObject& object);
    /// Destroys every root object that is not kept (at the end of the frame).
    void Unload();

    int RootCount() const { return static_cast<int>(_roots.size()); }
    GameObject& GetRoot(int index) const { return *_roots.at(static_cast<std::size_t>(index)); }
    /// The object at a slash-separated path of names from the root ("Canvas/Main/Play"), or null.
    GameObject* Find(std::string_view path) const;

    // --- the frame's scene phases, run by the world in its documented order ---
    void RunStarts();
    void RunUpdates();
    void FinishDestroys();
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    /// Destroys every object now, kept ones included (the world is being torn down).
    void DestroyAllNow();

    std::size_t BehaviourCount() const { return _behaviours.size() - _vacant; }

private:
    friend class GameObject;
    friend class Transform;

    void Awaken(Component& c);
    void AwakenTree(GameObject& root);
    void Retire(Component& c);  // stops its routines and calls, OnDestroy, leaves the frame
    void RetireTree(GameObject& root);
    void CompactBehaviours();
    std::unique_ptr<GameObject> CloneTree(const GameObject& original, CloneMap& map);

    World* _world;
    std::vector<std::unique_ptr<GameObject>> _roots;
    void AddToUpdates(Component& c);
    void RemoveFromUpdates(Component& c);
    void CompactPending();

    // Three lists of awoken components. Every one is in `_behaviours` (pause and quit reach them
    // all); those whose Start has not run wait in `_pending`; started ones with an Update of their
    // own are in `_updates`, in the order they woke — usually a handful among hundreds of widgets.
    std::vector<Component*> _behaviours;  // in the order they woke
    std::size_t _vacant = 0;
    std::vector<Component*> _pending;     // in the order they woke
    std::size_t _pendingVacant = 0;
    struct Updating {
        std::uint64_t wakeOrder;
        Component* component;  // null once retired, until the list is compacted
    };
    std::vector<Updating> _updates;       // sorted by wake order
    std::size_t _updatesVacant = 0;
    std::uint64_t _nextWakeOrder = 0;
    std::vector<Ref<GameObject>> _doomedObjects;
    std::vector<Ref<Component>> _doomedComponents;
};

/// Destroys an object of the scene at the end of the frame.
void Destroy(GameObject& object);

}  // namespace engine
