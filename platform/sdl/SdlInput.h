#pragma once
// The window's input as the engine reads it: mouse and fingers become pointer events (screen
// pixels, origin bottom left), Escape and the Android back key become the back key (Escape), and
// the arrow keys and WASD become quick swipes across the middle of the screen (engine::KeyDrags),
// one frame per step, so that they reach the game through the event system exactly as a finger's
// would. It also
// says what a window event means for the application: quit, a fullscreen toggle (F11, Alt+Enter),
// a resize, or pause and resume when the window is minimised or hidden and comes back (losing
// focus is neither).

#include "engine/input/InputEvent.h"
#include "engine/input/KeyDrags.h"

#include <SDL.h>

#include <glm/glm.hpp>

#include <vector>

namespace facadia::sdl {

class SdlInput {
public:
    enum class Action { None, Quit, ToggleFullscreen, Resized, Pause, Resume };

    /// The window's size in SDL's coordinates and its drawable size in pixels (larger on a
    /// high-density screen).
    void SetWindowSize(glm::ivec2 window, glm::ivec2 pixels);
    /// Turns one SDL event into engine events (appended to `out`) and says what else it means.
    Action Handle(const SDL_Event& event, std::vector<engine::InputEvent>& out);
    /// The next step of the key drags under way (called once a frame), drawn for the world's
    /// `swipeThreshold`.
    void Tick(std::vector<engine::InputEvent>& out, float swipeThreshold);
    /// The window is minimised or hidden (the application is paused).
    bool Paused() const { return _paused; }

    /// The engine key of an SDL key (None for keys the game does not know).
    static engine::KeyCode KeyOf(SDL_Keycode key);

private:
    glm::vec2 ToScreen(float x, float y) const;

    glm::vec2 _window{540.0f, 960.0f};
    glm::vec2 _pixels{540.0f, 960.0f};
    bool _mouseDown = false;
    bool _paused = false;
    engine::KeyDrags _keyDrags;
};

}  // namespace facadia::sdl
