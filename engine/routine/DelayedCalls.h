#pragma once
// Delayed calls: a function called once after some seconds of game time, owned by a component and
// dropped if that component is destroyed first. Calls that fall due in the same frame run in the
// order of their due time, then in the order they were made.

#include "engine/core/Ref.h"
#include "engine/time/Clock.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

struct DelayedCallHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const DelayedCallHandle&) const = default;
};

class DelayedCalls {
public:
    /// Schedules `call` at game time `due`, owned by `owner`.
    DelayedCallHandle Schedule(const Tracked& owner, Ticks due, std::function<void()> call);
    void Cancel(DelayedCallHandle handle);
    void CancelAll(const Tracked& owner);
    bool IsPending(DelayedCallHandle handle) const;
    std::size_t Count() const { return _calls.size(); }
    void Clear() { _calls.clear(); }

    /// The frame loop's delayed-call phase: runs every call due at `now` that was made before
    /// this phase began (a call made by a call waits at least until the next frame).
    void Fire(Ticks now);

private:
    struct Call {
        Ticks due;
        std::uint64_t id;
        const Tracked* owner;
        std::weak_ptr<const void> ownerAlive;
        std::function<void()> call;
    };
    std::vector<Call> _calls;  // ordered by (due, id)
    std::vector<Call> _firing;
    std::uint64_t _nextId = 1;
};

}  // namespace engine
