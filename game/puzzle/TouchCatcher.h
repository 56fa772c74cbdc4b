#pragma once
// Turns finger drags over the game view into the four sponge moves and, once a level is won,
// into turning the building by hand. It sits on a full-screen, invisible input surface.
//
// A move is requested each time the finger has gone more than the threshold from its base
// (engine::Swipe, with the world's threshold: the tuning's `touchCatcherThreshold`); the base then
// moves to the finger, whether or not the controller takes the move.

#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

namespace Manager {

class TouchCatcher final : public engine::ComponentOf<TouchCatcher>,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler {
public:
    float baseX = 0.0f;
    float baseY = 0.0f;

    /// A drag starts: its base is where the pointer is.
    void OnBeginDrag(const engine::PointerEventData& eventData) override;
    /// The pointer moved: a move, a hand turn, or nothing.
    void OnDrag(const engine::PointerEventData& eventData) override;
};

}  // namespace Manager
