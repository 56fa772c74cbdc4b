/*
 * Runs coroutines step by step, holding each in a slot from its start until it finishes or is
 * stopped. BeginFrame sets the time and frame number that Start and Resume work with, so it has to
 * come before them in a frame. A slot whose coroutine is gone keeps its place with an empty handle
 * and is counted in _dead, so that indexes held further up the stack stay valid until Compact runs
 * with no step in progress.
 */
#include "engine/routine/Routines.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <exception>

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown to learn its type. Returning normally afterwards takes the coroutine to its
        // final suspend point, where Step finds it done and destroys it.
        throw;
    } catch (const std::exception& e) {
        Log::Error("Exception in a routine of {}: {}", ownerName, e.what());
    } catch (...) {
        Log::Error("Exception in a routine of {}: unknown exception", ownerName);
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = other.Release();
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait.kind = RoutineWait::Kind::Until;
    // Counts from the frame's game time, not from the moment of the await: at 10 s, a wait of 0.5
    // s ends on the first frame at 10.5 s or later.
    p.wait.until = (p.scheduler ? p.scheduler->Now() : 0) + SecondsToTicks(seconds);
}

Routines::~Routines() { Clear(); }

RoutineHandle Routines::Start(const Component& owner, const std::string& ownerName,
                              Routine routine) {
    if (!routine.Valid()) {
        Log::Error("{}: StartRoutine was given a routine that was already started or moved from",
                   ownerName);
        return {};
    }
    Routine::Handle h = routine.Release();
    // Set before the first step, because WaitForSeconds reads the scheduler from the promise.
    h.promise().scheduler = this;
    h.promise().ownerName = ownerName.c_str();
    std::uint64_t id = _nextId++;
    _slots.push_back(Slot{h, id, &owner});
    Step(_slots.size() - 1, _frame);
    return RoutineHandle{id};
}

Routines::Slot* Routines::Find(std::uint64_t id) {
    // Ids only grow and Compact keeps their order, which the binary search relies on. An emptied
    // slot still has its id but counts as not found.
    auto it = std::lower_bound(_slots.begin(), _slots.end(), id,
                               [](const Slot& s, std::uint64_t v) { return s.id < v; });
    if (it == _slots.end() || it->id != id || !it->handle) return nullptr;
    return &*it;
}

const Routines::Slot* Routines::Find(std::uint64_t id) const {
    return const_cast<Routines*>(this)->Find(id);
}

void Routines::Step(std::size_t index, std::int64_t frame) {
    ++_depth;
    {
        Slot& s = _slots[index];
        s.running = true;
        s.lastStepFrame = frame;
        s.handle.resume();  // may start or stop routines: `s` may move, `index` stays valid
    }
    // Fetched again, since the resumed body may have started a routine and moved the slots.
    Slot& s = _slots[index];
    s.running = false;
    if (s.handle.done() || s.stopRequested) {
        Routine::Handle h = s.handle;
        // Emptied before the destroy, so a destructor that stops this same routine finds nothing
        // and the coroutine is not destroyed twice.
        s.handle = {};
        s.owner = nullptr;
        ++_dead;
        h.destroy();  // locals' destructors may call back into the scheduler
    }
    --_depth;
}

void Routines::Stop(RoutineHandle handle) {
    Slot* s = handle ? Find(handle.id) : nullptr;
    if (!s) return;
    // A coroutine must not be destroyed while it executes, so a routine that stops itself is only
    // marked; Step destroys it once it suspends.
    if (s->running) {
        s->stopRequested = true;
        return;
    }
    Routine::Handle h = s->handle;
    s->handle = {};
    s->owner = nullptr;
    ++_dead;
    h.destroy();
}

void Routines::StopAll(const Component& owner) {
    for (std::size_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].handle && _slots[i].owner == &owner) Stop(RoutineHandle{_slots[i].id});
}

void Routines::Clear() {
    for (std::size_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].handle) Stop(RoutineHandle{_slots[i].id});
    if (_depth == 0) Compact();
}

bool Routines::IsRunning(RoutineHandle handle) const {
    const Slot* s = handle ? Find(handle.id) : nullptr;
    return s && !s->stopRequested;
}

std::size_t Routines::Count() const { return _slots.size() - _dead; }

bool Routines::Ready(Slot& slot, Ticks now, std::int64_t frame) {
    // Start has already stepped a new routine in this frame, so it waits for the next one.
    if (slot.lastStepFrame == frame) return false;
    auto& wait = slot.handle.promise().wait;
    switch (wait.kind) {
        case RoutineWait::Kind::NextFrame: return true;
        case RoutineWait::Kind::Until: return now >= wait.until;
        case RoutineWait::Kind::Predicate:
            try {
                return !wait.predicate || wait.predicate();
            } catch (const std::exception& e) {
                Log::Error("Exception in the wait condition of a routine of {}: {}",
                           slot.handle.promise().ownerName, e.what());
                Stop(RoutineHandle{slot.id});
                return false;
            }
    }
    return false;
}

void Routines::BeginFrame(Ticks now, std::int64_t frame) {
    _now = now;
    _frame = frame;
}

void Routines::Resume() {
    const Ticks now = _now;
    const std::int64_t frame = _frame;
    const std::size_t count = _slots.size();  // routines started during this phase wait a frame
    for (std::size_t i = 0; i < count; ++i) {
        if (!_slots[i].handle || !Ready(_slots[i], now, frame)) continue;
        if (!_slots[i].handle) continue;  // its condition threw and stopped it
        Step(i, frame);
    }
    // Compacts once a quarter of the slots are dead: 2 of 8 is enough, 2 of 9 is not.
    if (_depth == 0 && _dead > 0 && _dead * 4 >= _slots.size()) Compact();
}

void Routines::Compact() {
    std::erase_if(_slots, [](const Slot& s) { return !s.handle; });
    _dead = 0;
}

}  // namespace engine
