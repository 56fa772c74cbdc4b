/*
 * Holds calls sorted by due time and runs those that have come due. Fire first moves them from
 * _calls to _firing, so a running call can schedule or cancel others without upsetting the loop.
 * Cancelling blanks an entry in _firing instead of erasing it, which keeps the indices steady.
 */
#include "engine/routine/DelayedCalls.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <exception>

namespace engine {

DelayedCallHandle DelayedCalls::Schedule(const Tracked& owner, Ticks due, std::function<void()> call) {
    std::uint64_t id = _nextId++;
    // Searching for the upper bound places a new call behind those with the same due time: 5 added
    // to 3, 5, 8 goes just before 8.
    auto at = std::upper_bound(_calls.begin(), _calls.end(), due,
                               [](Ticks d, const Call& c) { return d < c.due; });
    _calls.insert(at, Call{due, id, &owner, owner.LifetimeToken(), std::move(call)});
    return DelayedCallHandle{id};
}

// Cancelling also reaches calls of the current phase that have not run yet.
void DelayedCalls::Cancel(DelayedCallHandle handle) {
    std::erase_if(_calls, [&](const Call& c) { return c.id == handle.id; });
    for (Call& c : _firing)
        if (c.id == handle.id) c.call = nullptr;
}

void DelayedCalls::CancelAll(const Tracked& owner) {
    std::erase_if(_calls, [&](const Call& c) { return c.owner == &owner; });
    for (Call& c : _firing)
        if (c.owner == &owner) c.call = nullptr;
}

bool DelayedCalls::IsPending(DelayedCallHandle handle) const {
    return std::any_of(_calls.begin(), _calls.end(), [&](const Call& c) { return c.id == handle.id; });
}

void DelayedCalls::Fire(Ticks now) {
    const std::uint64_t limit = _nextId;
    _firing.clear();
    for (auto it = _calls.begin(); it != _calls.end() && it->due <= now;) {
        if (it->id < limit) {
            _firing.push_back(std::move(*it));
            it = _calls.erase(it);
        } else {
            ++it;
        }
    }
    for (std::size_t i = 0; i < _firing.size(); ++i) {
        Call& c = _firing[i];
        // An earlier call of this phase may have cancelled this one or destroyed its owner, so
        // both are checked just before running.
        if (!c.call || c.ownerAlive.expired()) continue;
        try {
            c.call();
        } catch (const std::exception& e) {
            Log::Error("Exception in a delayed call: {}", e.what());
        } catch (...) {
            Log::Error("Exception in a delayed call: unknown exception");
        }
    }
    _firing.clear();
}

}  // namespace engine
