/*
 * Sends pointer clicks and direct presses through one interactable check.
 */
#include "engine/ui/Button.h"

#include "engine/ui/EventSystem.h"

namespace engine {

void Button::Press() {
    // A refused press skips the EventSystem notice too, not just the listeners.
    if (!IsInteractable()) return;
    EventSystem::NotifyPressed(*this);
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData& /*eventData*/) { Press(); }

}  // namespace engine
