#pragma once
// Drives the game the way a finger would, for tests and scripted runs: every helper queues real
// pointer events on the world's input system and runs frames, so the event system decides what
// they hit. A covered, inactive or non-interactable widget cannot be pressed this way either.
//
// The world needs its UI systems (`EventSystem::Install`).

#include "engine/scene/World.h"

#include <glm/vec2.hpp>

#include <string_view>

namespace engine {

class TestInput {
public:
    /// Presses at the centre of the widget at `path` ("Canvas/Panel/Button"): pointer down, a frame,
    /// pointer up, a frame. Returns whether the widget (or something inside it) was the topmost
    /// target under the pointer when it went down; logs an error and presses nothing when the path
    /// names no widget.
    static bool Press(World& world, std::string_view path);

    /// Presses at a screen point: down, a frame, up, a frame.
    static void PressAt(World& world, glm::vec2 screenPoint);

    /// Swipes from one screen point to another: down at `from`, `steps` moves along the straight
    /// line (one per frame), up at `to`, then a frame.
    static void Swipe(World& world, glm::vec2 from, glm::vec2 to, int steps = 10);

    /// The screen position of the centre of the widget at `path`, after bringing the layout up to
    /// date; false when there is none.
    static bool WidgetCenter(World& world, std::string_view path, glm::vec2& center);
};

}  // namespace engine
