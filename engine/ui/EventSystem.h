#pragma once
// The event system: turns this frame's pointer events (from the input system) into clicks and
// drags on widgets. It runs in the Input phase, right after the input system.
//
// Raycast: the widget under a screen point is the topmost active graphic that is a raycast target
// and whose rectangle contains the point, topmost meaning drawn last: canvases by sorting order,
// then within a canvas later siblings over earlier ones and children over their parent. A rect
// mask hides what lies outside it; a canvas group that does not block raycasts hides its subtree. That widget alone receives the pointer: if neither it nor a
// parent handles an event, nobody does (a panel over a button blocks it).
//
// One pointer goes down, moves and goes up:
//   - down: pointer-down to the nearest down handler; the nearest click handler and drag
//     handler are remembered;
//   - move: once the pointer is `pixelDragThreshold` pixels or more from where it went down,
//     begin-drag then drag to the drag handler; after that, a drag event for every movement;
//   - up: pointer-up to the down handler; end-drag if dragging; otherwise a click when the
//     click handler under the release point is the one that got the press.
// A drag that starts on another object than the press cancels the press (so a button inside a
// scroll view does not fire when the view is dragged). The control under a press is held (it dips,
// see Selectable) from the pointer's going down until it goes up or its press is cancelled.

#include "engine/input/InputEvent.h"
#include "engine/input/Swipe.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"
#include "engine/scene/FrameSystem.h"

#include <map>

namespace engine {

class InputSystem;
class Scene;
class Selectable;
class World;

class EventSystem final : public FrameSystem {
public:
    /// An event system over `world`'s UI, fed by `input`'s pointer events.
    EventSystem(World& world, InputSystem& input);

    /// Adds the input system, this event system and the layout system to the world, those it
    /// has not got yet, in that order; returns the event system.
    static EventSystem& Install(World& world);

    /// Pixels a pointer must travel while down before it drags.
    float pixelDragThreshold = Swipe::kDragStart;
    /// Heard on every press of any control of this world (a button or toggle that takes the
    /// press), before the control's own listeners: the one place for a click sound.
    UiEvent<Selectable&> onControlPressed;

    /// Tells `onControlPressed` of `control` in `control`'s world, if that world has an event system.
    static void NotifyPressed(Selectable& control);

    void OnFrame() override;
    /// Pointers down when the application goes to the background are let go (drags end).
    void OnApplicationPause(bool paused) override;

    /// Handles one pointer event now.
    void Process(const InputEvent& event);
    /// The widget under a screen point (see above), or null.
    GameObject* Raycast(glm::vec2 screenPoint) const;
    /// Some pointer is down or dragging.
    bool AnyPointerDown() const { return !_pointers.empty(); }

private:
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> downTarget;
        Ref<GameObject> clickTarget;
        Ref<GameObject> held;
        bool pressCancelled = false;
    };
    void Hold(Pointer& p, bool held);
    void Down(int id, glm::vec2 position);
    void Move(Pointer& p, glm::vec2 position);
    void Up(int id, glm::vec2 position);
    void Release(Pointer& p);

    World* _world;
    InputSystem* _input;
    std::map<int, Pointer> _pointers;
};

}  // namespace engine
