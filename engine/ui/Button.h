#pragma once
// A button: calls its click listeners when pressed while interactable.

#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button final : public ComponentOf<Button, Selectable>, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    /// Presses the button as a click would (the world hears of it first, see EventSystem): nothing
    /// when it is not interactable.
    void Press();

    void OnPointerClick(const PointerEventData& eventData) override;
    void OnCloned(const CloneMap& map) override { onClick.Remap(map); }
};

}  // namespace engine
