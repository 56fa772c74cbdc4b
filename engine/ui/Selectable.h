#pragma once
// The base of controls the player presses (buttons, toggles). A control that is not interactable
// still catches the pointer (its graphic blocks what lies under it) but ignores presses.
//
// Every control dips while a finger holds it and springs back when the finger lets go: the event
// system tells it when it is held, and the render list draws it (and what lies inside it) at
// `PressScale`, about its centre. Only the picture dips; where the control takes presses stays put,
// so a finger near its edge still lands on it when it lets go.

#include "engine/scene/Component.h"
#include "engine/time/Clock.h"

namespace engine {

class Selectable : public Component {
public:
    /// How far a held control dips, and how long the dip and the spring back take.
    static constexpr float kPressedScale = 0.92f;
    static constexpr Ticks kDipTicks = 60'000;
    static constexpr Ticks kReleaseTicks = 160'000;

    bool interactable = true;

    /// Interactable, enabled, on an active object, and not in a non-interactable canvas group.
    bool IsInteractable() const;

    /// A finger went down on the control (`held`) or let it go, at game time `now`.
    void SetHeld(bool held, Ticks now);
    /// Held by a finger now.
    bool Held() const { return _held; }
    /// The scale the control is drawn at, at game time `now`: 1 at rest, down to `kPressedScale`
    /// while held, back to 1 (overshooting a little) after release.
    float PressScale(Ticks now) const;

private:
    bool _held = false;
    Ticks _changedAt = 0;
    float _scaleAtChange = 1.0f;
};

}  // namespace engine
