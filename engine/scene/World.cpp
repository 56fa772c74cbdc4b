/*
 * Drives the frame and keeps the chain of living worlds. Step advances the clock once, then passes
 * control through systems, scene, routines and delayed calls in a fixed order, with destruction
 * last. Each world links to the one that was current when it was made, so ending the newest
 * restores its predecessor.
 */
#include "engine/scene/World.h"

#include "engine/core/Guard.h"
#include "engine/core/TypeName.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
World* g_current = nullptr;
}

World::World(std::unique_ptr<FrameClock> clock)
    : _clock(clock ? std::move(clock) : std::make_unique<FixedStepClock>()), _previous(g_current) {
    g_current = this;
}

World::~World() {
    // The scene goes first because retiring components calls into the routines and delayed calls.
    _scene.DestroyAllNow();
    _routines.Clear();
    _delayed.Clear();
    _systems.clear();
    // Worlds need not end in the reverse order of their making (`world = MakeWorld()` makes the
    // new one first): unlink this one wherever it sits in the chain.
    if (g_current == this) {
        g_current = _previous;
    } else {
        // With A made before B, ending A finds B pointing at it and gives B A's own predecessor,
        // so no link to A remains.
        for (World* w = g_current; w; w = w->_previous) {
            if (w->_previous == this) {
                w->_previous = _previous;
                break;
            }
        }
    }
}

World* World::Current() { return g_current; }

void World::AddSystem(FramePhase phase, std::unique_ptr<FrameSystem> system) {
    if (phase != FramePhase::Input && phase != FramePhase::Tweens && phase != FramePhase::Late) {
        const FrameSystem& misplaced = *system;
        Log::Error("World: systems run only in the Input, Tweens or Late phase; '{}' goes to Late",
                   TypeName(typeid(misplaced)));
        phase = FramePhase::Late;
    }
    _systems.push_back(Entry{phase, std::move(system)});
}

void World::RunPhase(FramePhase phase) {
    // Indexed because OnFrame may add a system and reallocate the list; one added for this phase
    // still runs in this pass.
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        if (_systems[i].phase != phase) continue;
        FrameSystem& s = *_systems[i].system;
        Guarded([&] { return TypeName(typeid(s)) + ".OnFrame"; }, [&] { s.OnFrame(); });
    }
}

void World::Step() {
    const Ticks step = _clock->NextFrameStep();
    _time.now += step;
    _time.delta = step;
    ++_time.frame;
    _routines.BeginFrame(_time.now, _time.frame);

    RunPhase(FramePhase::Input);
    _scene.RunStarts();
    _scene.RunUpdates();
    _routines.Resume();
    _delayed.Fire(_time.now);
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Late);
    _scene.FinishDestroys();
}

void World::RunFrames(std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) Step();
}

// Overshoots by less than one step: 0.05 s is 50,000 ticks, so steps of 16,667 run three frames
// and end at 50,001. Zero or negative seconds run none.
void World::RunFor(double seconds) {
    const Ticks end = _time.now + SecondsToTicks(seconds);
    while (_time.now < end) Step();
}

void World::Pause(bool paused) {
    _scene.SendApplicationPause(paused);
    for (auto& e : _systems) {
        FrameSystem& s = *e.system;
        Guarded([&] { return TypeName(typeid(s)) + ".OnApplicationPause"; },
                [&] { s.OnApplicationPause(paused); });
    }
}

void World::Quit() {
    if (_quitRequested) return;
    // Set before the handlers run, so a handler that calls Quit again returns at once.
    _quitRequested = true;
    _scene.SendApplicationQuit();
    for (auto& e : _systems) {
        FrameSystem& s = *e.system;
        Guarded([&] { return TypeName(typeid(s)) + ".OnApplicationQuit"; },
                [&] { s.OnApplicationQuit(); });
    }
}

}  // namespace engine
