#pragma once
// An interface a lower module owns for what it asks of a module above it, which implements it.
// The lower module reaches the running game's implementation through `Current()`; the game's
// owner (Manager::Game) says where that is with `Connect`, and disconnects it at teardown. So a
// feature calls the screens or the application controller without including them.

#include <functional>
#include <utility>

namespace Manager {

template <class Interface>
class Connected {
public:
    /// The running game's implementation, or null (none connected, or none built yet or any more).
    static Interface* Current() { return _current ? _current() : nullptr; }
    /// Where `Current` finds the implementation, asked at every call (null: nowhere).
    static void Connect(std::function<Interface*()> current) { _current = std::move(current); }

private:
    static inline std::function<Interface*()> _current;
};

}  // namespace Manager
