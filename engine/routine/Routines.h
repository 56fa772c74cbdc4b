#pragma once
// The routine scheduler: holds every running routine of a world and resumes it once per frame
// when what it waits for has come.

#include "engine/routine/Routine.h"

#include <string>
#include <vector>

namespace engine {

class Component;

class Routines {
public:
    Routines() = default;
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;
    ~Routines();

    /// Starts `routine` for `owner` (named `ownerName` in errors; the name must outlive the
    /// routine) and runs its first step at once. The owner checks that it may start one.
    RoutineHandle Start(const Component& owner, const std::string& ownerName, Routine routine);
    /// Stops the routine; does nothing for a handle that names no running routine.
    void Stop(RoutineHandle handle);
    /// Stops every routine of `owner`.
    void StopAll(const Component& owner);
    /// Stops everything (the world is being torn down).
    void Clear();

    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;

    /// Called when a frame begins: the game time and frame number that waits count from.
    void BeginFrame(Ticks now, std::int64_t frame);
    /// The frame loop's routine phase: resumes every routine whose wait is over.
    void Resume();

    /// The current frame's game time, which new timed waits count from.
    Ticks Now() const { return _now; }

private:
    struct Slot {
        Routine::Handle handle;
        std::uint64_t id = 0;
        const Component* owner = nullptr;
        std::int64_t lastStepFrame = 0;
        bool running = false;  // a step is executing now
        bool stopRequested = false;
    };

    Slot* Find(std::uint64_t id);
    const Slot* Find(std::uint64_t id) const;
    bool Ready(Slot& slot, Ticks now, std::int64_t frame);
    void Step(std::size_t index, std::int64_t frame);
    void Compact();

    std::vector<Slot> _slots;  // ordered by id: routines resume in the order they started
    std::uint64_t _nextId = 1;
    std::int64_t _frame = 0;
    Ticks _now = 0;
    std::size_t _dead = 0;
    int _depth = 0;  // nesting of Step calls: compaction waits until no step is on the stack
};

}  // namespace engine
