#pragma once
// The base of controls the player presses (buttons, toggles). A control that is not interactable
// still catches the pointer (its graphic blocks what lies under it) but ignores presses.

#include "engine/scene/Component.h"

namespace engine {

class Selectable : public Component {
public:
    bool interactable = true;

    /// Interactable, enabled, on an active object, and not in a non-interactable canvas group.
    bool IsInteractable() const;
};

}  // namespace engine
