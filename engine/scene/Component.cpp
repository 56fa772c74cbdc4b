/*
 * Passes a component's requests for routines and delayed calls to the schedulers of the world its
 * object lives in. The world is reached through the game object and its scene, so each request
 * checks both first. Without them, starting or scheduling logs an error and returns an empty
 * handle, while stopping and cancelling do nothing.
 */
#include "engine/scene/Component.h"

#include "engine/core/TypeName.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return _gameObject->transform(); }

// Checks neither pointer; the methods below test both before calling it.
World& Component::world() const { return _gameObject->GetScene()->GetWorld(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_gameObject || !_gameObject->GetScene()) {
        Log::Error("{}: a routine cannot start on a component outside the scene",
                   TypeName(typeid(*this)));
        return {};
    }
    // Held by reference because the scheduler stores only a pointer to the characters, which must
    // outlive the routine.
    const std::string& ownerName = TypeName(typeid(*this));
    if (!_gameObject->ActiveInHierarchy()) {
        Log::Error("{}: a routine cannot start because the game object '{}' is inactive", ownerName,
                   _gameObject->name);
        return {};
    }
    return world().GetRoutines().Start(*this, ownerName, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (_gameObject && _gameObject->GetScene()) world().GetRoutines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (_gameObject && _gameObject->GetScene()) world().GetRoutines().StopAll(*this);
}

DelayedCallHandle Component::ScheduleCall(std::function<void()> call, float seconds) {
    if (!_gameObject || !_gameObject->GetScene()) {
        Log::Error("{}: a delayed call cannot be made by a component outside the scene",
                   TypeName(typeid(*this)));
        return {};
    }
    World& w = world();
    // Calls made at the same clock time with equal delays share a due time, and so run in the
    // order they were made.
    return w.GetDelayedCalls().Schedule(*this, w.Clock().now + SecondsToTicks(seconds),
                                        std::move(call));
}

void Component::CancelInvoke(DelayedCallHandle handle) {
    if (_gameObject && _gameObject->GetScene()) world().GetDelayedCalls().Cancel(handle);
}

void Component::CancelInvoke() {
    if (_gameObject && _gameObject->GetScene()) world().GetDelayedCalls().CancelAll(*this);
}

DelayedCallHandle Component::ReportBadInvoke() const {
    Log::Error("{}: Invoke was given a method of another type", TypeName(typeid(*this)));
    return {};
}

}  // namespace engine
