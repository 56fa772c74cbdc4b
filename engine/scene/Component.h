#pragma once
// The base of everything that lives on a game object and takes part in the frame.
//
// Lifecycle, in order: `Awake` when the component is added to an active object in a scene (or,
// on an inactive one, when it first becomes active); `Start` on the first frame it is active and
// enabled, before its first `Update`; `Update` every frame while active and enabled; `OnDestroy`
// when it is destroyed (only if it was awoken). `OnApplicationPause(true/false)` and
// `OnApplicationQuit` come from the platform. An exception that escapes any of these is logged
// with the component's name and the frame goes on.
//
// A component type derives from `ComponentOf<Self>` (or `ComponentOf<Self, Base>`), which gives
// it the copy operation that `Scene::Instantiate` needs.

#include "engine/core/Ref.h"
#include "engine/routine/DelayedCalls.h"
#include "engine/routine/Routine.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>

namespace engine {

class GameObject;
class Transform;
class World;

/// Tells a copied component which objects of the copied tree became which, so that references
/// inside a template point into the copy rather than back at the template.
class CloneMap {
public:
    template <class T>
    Ref<T> Remap(const Ref<T>& ref) const {
        T* original = ref.Get();
        if (!original) return ref;
        auto it = _map.find(original);
        return it == _map.end() ? ref : Ref<T>(dynamic_cast<T*>(it->second));
    }
    void Add(const Tracked* original, Tracked* copy) { _map[original] = copy; }

private:
    std::unordered_map<const Tracked*, Tracked*> _map;
};

class Component : public Tracked {
public:
    Component() = default;
    Component(const Component& other) : Tracked(other), enabled(other.enabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;

    /// A disabled component gets no Start or Update (its routines keep running).
    bool enabled = true;

    // --- lifecycle, for components to override ---
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}
    /// After a copy: point references at the copied tree (see `CloneMap`).
    virtual void OnCloned(const CloneMap& /*map*/) {}

    /// A copy of this component with the same field values, not attached to any object.
    virtual std::unique_ptr<Component> Clone() const = 0;
    /// Whether the type has an Update of its own; the frame only walks those that do.
    virtual bool HasUpdate() const { return true; }

    // --- routines ---
    /// Starts a routine that belongs to this component; its first step runs before this returns.
    /// Logs an error and starts nothing when the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // --- delayed calls ---
    /// Calls `method` on this component once, `seconds` of game time from the current frame.
    template <class T>
    DelayedCallHandle Invoke(void (T::*method)(), float seconds) {
        T* self = dynamic_cast<T*>(this);
        if (!self) return ReportBadInvoke();
        return ScheduleCall([self, method] { (self->*method)(); }, seconds);
    }
    /// Schedules any call owned by this component (it is dropped if the component goes first).
    DelayedCallHandle ScheduleCall(std::function<void()> call, float seconds);
    void CancelInvoke(DelayedCallHandle handle);
    /// Cancels every delayed call of this component.
    void CancelInvoke();

    bool IsAwoken() const { return _awoken; }
    bool IsStarted() const { return _started; }

protected:
    World& world() const;

private:
    friend class GameObject;
    friend class Scene;
    DelayedCallHandle ReportBadInvoke() const;

    GameObject* _gameObject = nullptr;
    bool _awoken = false;
    bool _started = false;
    bool _updating = false;                                    // in the scene's update list
    std::uint64_t _wakeOrder = 0;                              // when it woke, for the update order
    std::size_t _updateSlot = static_cast<std::size_t>(-1);    // in the scene's awoken list
    std::size_t _pendingSlot = static_cast<std::size_t>(-1);   // in the scene's not-started list
};

template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    bool HasUpdate() const override {
        return !std::is_same_v<decltype(&Derived::Update), decltype(&Component::Update)>;
    }
};

}  // namespace engine
