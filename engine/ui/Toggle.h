#pragma once
// A toggle: a control that is on or off. A click flips it; every change of state tells its
// listeners, except one made with `SetIsOnWithoutNotify`. Its graphic (a check mark) is shown
// while it is on.

#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle final : public ComponentOf<Toggle, Selectable>, public IPointerClickHandler {
public:
    UiEvent<bool> onValueChanged;
    /// Enabled exactly while the toggle is on (may be empty).
    Ref<Graphic> graphic;

    /// Whether the toggle is on.
    bool IsOn() const { return _isOn; }
    /// Switches the toggle; listeners hear of it when the state changes.
    void SetIsOn(bool on);
    /// Switches the toggle without telling the listeners.
    void SetIsOnWithoutNotify(bool on);

    /// Flips the toggle as a click would: nothing when it is not interactable.
    void Press();

    void Awake() override { ShowGraphic(); }
    void OnPointerClick(const PointerEventData& eventData) override;
    void OnCloned(const CloneMap& map) override;

private:
    void ShowGraphic();
    bool _isOn = true;
};

}  // namespace engine
