/*
 * Turns scripted presses and swipes into pointer events on the world's input system, running one
 * frame after each event so that down, moves and up are seen in separate frames. A press on a
 * widget rebuilds the layout to find its centre, then goes the same way as a press at a point.
 * Game code runs inside these calls, so the scene may have changed when they return.
 */
#include "engine/ui/TestInput.h"

#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

#include <algorithm>

namespace engine {
namespace {

InputSystem* InputOf(World& world) {
    auto* input = world.GetSystem<InputSystem>();
    if (!input || !world.GetSystem<EventSystem>())
        Log::Error("TestInput: the world has no UI systems; call EventSystem::Install first");
    return input;
}

void Queue(World& world, InputEventKind kind, glm::vec2 at) {
    // Without an input system the event is dropped, but the frame still runs.
    if (InputSystem* input = InputOf(world)) input->Queue(InputEvent::Pointer(kind, at));
    world.Step();
}

}  // namespace

bool TestInput::WidgetCenter(World& world, std::string_view path, glm::vec2& center) {
    // Widgets made since the last frame are where the layout will put them, as on screen.
    UiLayout::Rebuild(world.GetScene());
    GameObject* object = world.GetScene().Find(path);
    const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!rect) return false;
    const glm::vec3 c = rect->WorldCenter();
    center = {c.x, c.y};
    return true;
}

bool TestInput::Press(World& world, std::string_view path) {
    glm::vec2 center;
    if (!WidgetCenter(world, path, center)) {
        Log::Error("TestInput: no widget at '{}' to press", path);
        return false;
    }
    const auto* events = world.GetSystem<EventSystem>();
    const GameObject* hit = events ? events->Raycast(center) : nullptr;
    const GameObject* widget = world.GetScene().Find(path);
    // Settled before the press, since its frames may move or destroy the widget. A covered widget
    // gives false, yet the press still goes to that point.
    const bool reached = hit && widget && hit->transform().IsChildOf(widget->transform());
    PressAt(world, center);
    return reached;
}

void TestInput::PressAt(World& world, glm::vec2 screenPoint) {
    Queue(world, InputEventKind::PointerDown, screenPoint);
    Queue(world, InputEventKind::PointerUp, screenPoint);
}

void TestInput::Swipe(World& world, glm::vec2 from, glm::vec2 to, int steps) {
    // Zero or negative steps still make one move, straight to the end.
    steps = std::max(1, steps);
    Queue(world, InputEventKind::PointerDown, from);
    for (int i = 1; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        // From x 0 to 100 in 4 steps the moves land on 25, 50, 75 and 100, so the release adds no
        // travel.
        Queue(world, InputEventKind::PointerMove, from + (to - from) * f);
    }
    Queue(world, InputEventKind::PointerUp, to);
}

}  // namespace engine
