#pragma once
// What the player sees of the application shell, read from its screen manager: the questions a
// script or the autoplay asks before it acts.

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace facadia::app {

struct ShellView {
    /// The splash is over, the curtain off the screen, and the main screen offers, with its level
    /// prepared, the play control where a finger can press it (or the coming-soon sign).
    static bool MainViewShown(engine::World& world);
    /// The object exists and is active in its hierarchy.
    static bool Shown(const engine::GameObject* object) { return object && object->ActiveInHierarchy(); }
};

}  // namespace facadia::app
