#pragma once
// Drives the game the way a finger would, for tests, scripts and the autoplay: every helper
// queues real pointer events on the world's input system and runs frames, so the event system
// decides what they hit. A widget is pressed only where a finger could reach it — its centre on
// the screen, and nothing else the topmost target there — and "visible" means drawn this frame.
//
// The world needs its UI systems (`EventSystem::Install`).

#include "engine/input/InputEvent.h"
#include "engine/scene/World.h"

#include <glm/vec2.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

class TestInput {
public:
    /// Runs one frame after an event is queued. Empty: the world's own step; a platform loop
    /// passes its own, so that its pacing and its observers see every frame.
    using Frame = std::function<void()>;

    /// Where a finger presses the widget at `path` ("Canvas/Panel/Button"): the centre of its
    /// rectangle, after bringing the layout up to date, when that point is on the screen and the
    /// widget (or something inside it) is the topmost target there. Otherwise none, and `why`
    /// (when given) says what stands in the way.
    static std::optional<glm::vec2> Reach(World& world, std::string_view path, std::string* why = nullptr);

    /// Presses the widget at `path` as a finger would: when `Reach` finds it, pointer down, a
    /// frame, pointer up, a frame; otherwise nothing at all. Whether it was pressed; `why` (when
    /// given) says why not.
    static bool Press(World& world, std::string_view path, std::string* why = nullptr, const Frame& frame = {});

    /// Presses at a screen point: down, a frame, up, a frame.
    static void PressAt(World& world, glm::vec2 screenPoint, const Frame& frame = {});

    /// One quick swipe from the middle of the screen along `direction` (a unit step, y up), drawn
    /// for the world's swipe threshold (engine/input/Swipe.h): one pointer event a frame.
    static void Swipe(World& world, glm::vec2 direction, const Frame& frame = {});

    /// Drags from one screen point to another: down at `from`, `steps` moves along the straight
    /// line (one per frame), up at `to`, then a frame.
    static void Drag(World& world, glm::vec2 from, glm::vec2 to, int steps = 10);

    /// Queues one pointer event and runs a frame.
    static void Pointer(World& world, InputEventKind kind, glm::vec2 at, const Frame& frame = {});

    /// The object, or something inside it, is drawn on the screen now: active, not fully
    /// transparent, and at least partly inside the screen and its clip (the render list's rule).
    static bool Drawn(World& world, const GameObject& object);
    /// `Drawn` for the object at `path`; false when there is none.
    static bool Drawn(World& world, std::string_view path);
};

}  // namespace engine
