#pragma once
// A list of listeners that a widget calls (a button's click, a toggle's change, a video's end).
//
// A listener is either a plain callable or a method bound to a component. A bound listener is held
// through a weak handle, so it is skipped once its component is gone, and it follows a copy: when a
// template is instantiated, listeners bound to components inside the template are moved onto the
// matching components of the copy (`Remap`), the way an authored binding would.

#include "engine/scene/Component.h"

#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    /// Adds a callable listener.
    void AddListener(std::function<void(Args...)> call) {
        if (!call) return;
        Listener l;
        l.plain = std::move(call);
        _listeners.push_back(std::move(l));
    }
    /// Adds a listener that calls `method` on `target` while `target` exists.
    template <class T>
    void AddListener(T& target, void (T::*method)(Args...)) {
        Listener l;
        l.target = Ref<Component>(static_cast<Component*>(&target));
        l.bound = [method](Component& c, Args... args) {
            if (auto* t = dynamic_cast<T*>(&c)) (t->*method)(args...);
        };
        _listeners.push_back(std::move(l));
    }
    /// Removes every listener.
    void RemoveAllListeners() { _listeners.clear(); }
    /// Listeners added so far (bound ones whose component is gone included).
    int ListenerCount() const { return static_cast<int>(_listeners.size()); }

    /// Calls every listener in the order they were added. Listeners added or removed by a listener
    /// take effect from the next call.
    void Invoke(Args... args) const {
        const std::vector<Listener> snapshot = _listeners;
        for (const Listener& l : snapshot) {
            if (l.plain) {
                l.plain(args...);
            } else if (Component* c = l.target.Get()) {
                l.bound(*c, args...);
            }
        }
    }

    /// Points bound listeners at the copies of their components (see `CloneMap`).
    void Remap(const CloneMap& map) {
        for (Listener& l : _listeners)
            if (!l.plain) l.target = map.Remap(l.target);
    }

private:
    struct Listener {
        std::function<void(Args...)> plain;
        Ref<Component> target;
        std::function<void(Component&, Args...)> bound;
    };
    std::vector<Listener> _listeners;
};

}  // namespace engine
