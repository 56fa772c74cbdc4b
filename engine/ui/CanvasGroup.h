#pragma once
// Settings for a whole UI subtree at once: an alpha that multiplies every colour below it (a panel
// fading in or out), whether the controls below it can be used, and whether the subtree catches
// the pointer at all (a fading curtain that lets presses through).

#include "engine/scene/Component.h"

namespace engine {

class GameObject;

class CanvasGroup final : public ComponentOf<CanvasGroup> {
public:
    float alpha = 1.0f;
    /// Controls below can be used (when false they behave as not interactable).
    bool interactable = true;
    /// The subtree takes part in raycasts (when false the pointer goes through to what is under it).
    bool blocksRaycasts = true;

    /// The product of the alphas of the enabled groups on `object` and above it.
    static float AlphaOf(const GameObject& object);
    /// False when an enabled group on `object` or above it is not interactable.
    static bool AllowsInteraction(const GameObject& object);
};

}  // namespace engine
