#pragma once
// What the player sees of the application shell, read from its screen manager: the questions a
// script or the autoplay asks before it acts.

#include "engine/scene/GameObject.h"

namespace facadia::app {

struct ShellView {
    /// The splash is over, the curtain gone, and the main screen offers the play control (or the
    /// coming-soon sign) with its level prepared.
    static bool MainViewShown();
    /// The object exists and is active in its hierarchy.
    static bool Shown(const engine::GameObject* object) { return object && object->ActiveInHierarchy(); }
};

}  // namespace facadia::app
