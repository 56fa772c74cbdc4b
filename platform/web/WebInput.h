#pragma once
// The page's input as the engine reads it: mouse and touches on the canvas become pointer events
// (canvas pixels, origin bottom left), Escape becomes the back key, and the arrow keys and WASD
// become the window's quick swipes across the middle of the screen (engine::KeyDrags), so that
// they reach the game as a finger swipe would. F11 asks for fullscreen.

#include "engine/input/InputEvent.h"
#include "engine/input/InputSource.h"
#include "engine/input/KeyDrags.h"

#include <glm/vec2.hpp>

#include <vector>

namespace facadia::web {

class WebInput final : public engine::InputSource {
public:
    /// Listens on the canvas (`target`, a CSS selector) and the page.
    explicit WebInput(const char* target);
    ~WebInput() override;
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    /// The canvas's size in CSS pixels and in drawing-buffer pixels.
    void SetCanvasSize(glm::vec2 css, glm::vec2 pixels);
    void Poll(std::vector<engine::InputEvent>& out) override;
    /// The next step of the key drags under way (once a frame), drawn for the world's
    /// `swipeThreshold`.
    void Tick(std::vector<engine::InputEvent>& out, float swipeThreshold);

    // The page's events, from html5.h's callbacks.
    void Pointer(engine::InputEventKind kind, int id, float cssX, float cssY);
    void Key(const char* code, bool down, bool repeat);

private:
    glm::vec2 ToScreen(float x, float y) const;

    const char* _target;
    glm::vec2 _css{540.0f, 960.0f};
    glm::vec2 _pixels{540.0f, 960.0f};
    bool _mouseDown = false;
    std::vector<engine::InputEvent> _pending;
    engine::KeyDrags _keyDrags;
};

}  // namespace facadia::web
