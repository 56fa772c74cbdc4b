/*
 * Clicks go through Press, which reports to the event system and then flips the state; the graphic
 * is updated before listeners hear of the change.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/EventSystem.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    // A listener that sets the same value again ends here instead of recursing.
    if (on == _isOn) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowGraphic();
}

void Toggle::Press() {
    if (!IsInteractable()) return;
    EventSystem::NotifyPressed(*this);
    SetIsOn(!_isOn);
}

void Toggle::OnPointerClick(const PointerEventData& /*eventData*/) { Press(); }

void Toggle::OnCloned(const CloneMap& map) {
    graphic = map.Remap(graphic);
    onValueChanged.Remap(map);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->enabled = _isOn;
}

}  // namespace engine
