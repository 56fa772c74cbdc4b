#pragma once
// What the event system tells widgets about the pointer, and the interfaces a component
// implements to hear it. A component receives an event when it is enabled, its object is active,
// and its object is the nearest one, from the widget under the pointer up through its parents,
// that has a handler for that event.

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

#include <glm/vec2.hpp>

namespace engine {

struct PointerEventData {
    int pointerId = 0;
    /// Where the pointer is, in screen pixels.
    glm::vec2 position{0.0f};
    /// The pointer's movement since the previous event of this pointer.
    glm::vec2 delta{0.0f};
    /// Where the pointer went down.
    glm::vec2 pressPosition{0.0f};
    /// The topmost raycast target under the pointer when the event was made (may be empty).
    Ref<GameObject> pointerCurrentRaycast;
    /// The object that got the press, and the one that gets the drag (may be empty).
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    /// The pointer went down over this object (or a child without its own handler).
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    /// The pointer that went down here went up (wherever it is now).
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

/// Down and up on the same handler, with no drag of another object between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    /// A press and release over this object.
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

/// The pointer moved past the drag threshold while down; `position` is where it is now.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    /// A drag starts.
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

/// The pointer moved during a drag (the move that begins a drag is also a drag event).
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    /// The pointer moved during the drag.
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

/// The pointer went up after a drag; `delta` is the pointer's last movement.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    /// The drag is over.
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
