/*
 * Turns requests such as a press, a swipe or a drag into pointer events, and runs one frame after
 * each, so the game meets every step of a gesture in its own frame. All gestures go through
 * `Pointer`; `Press` first asks `Reach` for a point and queues nothing without one. `Reach` and
 * `Drawn` only look: they bring the layout up to date, but queue no event and run no frame.
 */
#include "engine/drive/TestInput.h"

#include "engine/input/InputSystem.h"
#include "engine/input/Swipe.h"
#include "engine/log/Log.h"
#include "engine/draw/RenderList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiLayout.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {
namespace {

// A missing event system is logged, yet the input system is still returned and the event still
// queued; the result is null only when there is no input system.
InputSystem* InputOf(World& world) {
    auto* input = world.GetSystem<InputSystem>();
    if (!input || !world.GetSystem<EventSystem>())
        Log::Error("TestInput: the world has no UI systems; call EventSystem::Install first");
    return input;
}

void Say(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

}  // namespace

void TestInput::Pointer(World& world, InputEventKind kind, glm::vec2 at, const Frame& frame) {
    if (InputSystem* input = InputOf(world)) input->Queue(InputEvent::Pointer(kind, at));
    // The frame runs even when nothing could be queued, so a gesture takes the same number of
    // frames either way.
    if (frame)
        frame();
    else
        world.Step();
}

// The checks go from the widget outwards (exists, active, on screen, hit, not covered), and the
// first to fail supplies the reason.
std::optional<glm::vec2> TestInput::Reach(World& world, std::string_view path, std::string* why) {
    // Widgets made since the last frame are where the layout will put them, as on screen.
    UiLayout::Rebuild(world.GetScene());
    const GameObject* widget = world.GetScene().Find(path);
    const RectTransform* rect = widget ? widget->GetComponent<RectTransform>() : nullptr;
    if (!rect) {
        const std::string text = widget ? fmt::format("'{}' is not a widget", path) : fmt::format("no widget at '{}'", path);
        // Without a caller to tell, a path that names nothing is a fault of the test or script.
        if (!why) Log::Error("TestInput: {}", text);
        Say(why, text);
        return std::nullopt;
    }
    if (!widget->ActiveInHierarchy()) {
        Say(why, fmt::format("'{}' is hidden", path));
        return std::nullopt;
    }
    const glm::vec3 c = rect->WorldCenter();
    const glm::vec2 center(c.x, c.y);
    // The far edges are outside: at a width of 1080, x = 1079.5 is on the screen and 1080 is not.
    const bool onScreen = center.x >= 0.0f && center.y >= 0.0f && center.x < static_cast<float>(Screen::width()) &&
                          center.y < static_cast<float>(Screen::height());
    if (!onScreen) {
        Say(why, fmt::format("'{}' is off the screen (its centre is at {:.0f}, {:.0f})", path, center.x, center.y));
        return std::nullopt;
    }
    const auto* events = world.GetSystem<EventSystem>();
    const GameObject* hit = events ? events->Raycast(center) : nullptr;
    if (!hit) {
        Say(why, fmt::format("'{}' takes no presses", path));
        return std::nullopt;
    }
    // A hit on a descendant counts, so a label lying on a button does not cover it.
    if (!hit->transform().IsChildOf(widget->transform())) {
        Say(why, fmt::format("'{}' is covered by '{}'", path, hit->Path()));
        return std::nullopt;
    }
    return center;
}

bool TestInput::Press(World& world, std::string_view path, std::string* why, const Frame& frame) {
    const std::optional<glm::vec2> at = Reach(world, path, why);
    if (!at) return false;
    PressAt(world, *at, frame);
    return true;
}

void TestInput::PressAt(World& world, glm::vec2 screenPoint, const Frame& frame) {
    Pointer(world, InputEventKind::PointerDown, screenPoint, frame);
    Pointer(world, InputEventKind::PointerUp, screenPoint, frame);
}

void TestInput::Swipe(World& world, glm::vec2 direction, const Frame& frame) {
    const glm::vec2 centre(static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2);
    const auto stroke = engine::Swipe::Stroke(centre, direction, InputSystem::SwipeThresholdOf(world));
    Pointer(world, InputEventKind::PointerDown, stroke[0], frame);
    Pointer(world, InputEventKind::PointerMove, stroke[1], frame);
    Pointer(world, InputEventKind::PointerMove, stroke[2], frame);
    // The release repeats the last move's point, so it adds no travel of its own to the stroke.
    Pointer(world, InputEventKind::PointerUp, stroke[2], frame);
}

void TestInput::Drag(World& world, glm::vec2 from, glm::vec2 to, int steps) {
    // Zero or negative becomes one move, which also keeps the division below from dividing by
    // zero.
    steps = std::max(1, steps);
    Pointer(world, InputEventKind::PointerDown, from);
    for (int i = 1; i <= steps; ++i) {
        // Counting from 1 skips the start, which the press already covered: four steps from x =
        // 100 to 300 move to 150, 200, 250 and 300.
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        Pointer(world, InputEventKind::PointerMove, from + (to - from) * f);
    }
    Pointer(world, InputEventKind::PointerUp, to);
}

bool TestInput::Drawn(World& world, const GameObject& object) {
    if (!object.ActiveInHierarchy()) return false;
    UiLayout::Rebuild(world.GetScene());
    RenderList list;
    list.CollectCanvases(world.GetScene(), {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    // An object with no picture of its own counts as drawn when a widget below it made the list.
    for (const CanvasDraw& canvas : list.canvases)
        for (const UiDraw& draw : canvas.widgets)
            if (draw.object && draw.object->transform().IsChildOf(object.transform())) return true;
    return false;
}

bool TestInput::Drawn(World& world, std::string_view path) {
    const GameObject* object = world.GetScene().Find(path);
    return object && Drawn(world, *object);
}

}  // namespace engine
