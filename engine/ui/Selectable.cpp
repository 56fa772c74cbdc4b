/*
 * Combines the control's own flags with its object's and canvas groups' state, afresh on each
 * call.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && enabled && gameObject().ActiveInHierarchy() && CanvasGroup::AllowsInteraction(gameObject());
}

}  // namespace engine
