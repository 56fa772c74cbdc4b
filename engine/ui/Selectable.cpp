#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && enabled && gameObject().ActiveInHierarchy(); }

}  // namespace engine
