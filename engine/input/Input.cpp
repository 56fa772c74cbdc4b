/*
 * Answers key queries by looking up the current world's input system on each call, so no pointer
 * outlives a change of world; a null result short-circuits to false before it is used.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

const InputSystem* Current() {
    World* world = World::Current();
    return world ? world->GetSystem<InputSystem>() : nullptr;
}

}  // namespace

bool Input::GetKeyDown(KeyCode key) {
    const InputSystem* input = Current();
    return input && input->KeyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
    const InputSystem* input = Current();
    return input && input->KeyUp(key);
}

bool Input::GetKey(KeyCode key) {
    const InputSystem* input = Current();
    return input && input->KeyHeld(key);
}

}  // namespace engine
