/*
 * Turns SDL events into engine input events and reports separately what an event asks of the
 * window. `SetWindowSize` has to run on each size change, because mouse, finger and key-drag
 * positions are scaled with the sizes it stores. `Handle` takes events one at a time, appends
 * pointer and key events to the caller's vector and returns an `Action`. It keeps two flags
 * between calls, the left button's state and the paused state, so that repeated reports of the
 * same state yield one result. Key drags are started in `Handle` and advanced by `Tick`.
 */
#include "platform/sdl/SdlInput.h"

namespace facadia::sdl {

using engine::InputEvent;
using engine::InputEventKind;
using engine::KeyCode;

// Both sizes are held at 1 or more, so `ToScreen` never divides by zero.
void SdlInput::SetWindowSize(glm::ivec2 window, glm::ivec2 pixels) {
    _window = glm::max(glm::vec2(window), glm::vec2(1.0f));
    _pixels = glm::max(glm::vec2(pixels), glm::vec2(1.0f));
}

// With a 540 x 960 window on a 1080 x 1920 drawable the scale is 2, so the window point (100, 200)
// becomes (200, 1920 - 400) = (200, 1520).
glm::vec2 SdlInput::ToScreen(float x, float y) const {
    // SDL counts from the top left in window coordinates; the engine from the bottom left in pixels.
    const glm::vec2 scale = _pixels / _window;
    return {x * scale.x, _pixels.y - y * scale.y};
}

// Letters, digits and F1 to F12 are mapped by their offset from the first key of the run: `SDLK_c`
// is 2 past `SDLK_a` and gives `KeyCode::A` + 2. This needs `KeyCode` to list each run without
// gaps and in the same order.
KeyCode SdlInput::KeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        // `Handle` sends no key event for None, so an unlisted key ends here.
        default: return KeyCode::None;
    }
}

// The window loop calls this after it has handled the frame's events, so a drag started by a key
// press gets its first tick in the same frame.
void SdlInput::Tick(std::vector<InputEvent>& out, float swipeThreshold) { _keyDrags.Tick(out, swipeThreshold); }

SdlInput::Action SdlInput::Handle(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_QUIT: return Action::Quit;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    // Minimising can bring both MINIMIZED and HIDDEN; the flag lets the first
                    // report Pause and drops the second.
                    if (_paused) return Action::None;
                    _paused = true;
                    return Action::Pause;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    // Coming back can also bring two events: SHOWN then RESTORED gives Resume,
                    // then Resized. When not paused, RESTORED or MAXIMIZED means that the window
                    // changed its size, while SHOWN alone changes nothing.
                    if (!_paused) return e.window.event == SDL_WINDOWEVENT_SHOWN ? Action::None : Action::Resized;
                    _paused = false;
                    return Action::Resume;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: return Action::Resized;
                case SDL_WINDOWEVENT_CLOSE: return Action::Quit;
                default: return Action::None;  // focus changes are not a pause
            }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touch screens also report fingers as a mouse; the finger events carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return Action::None;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Ups and downs strictly alternate: a second down, or an up without a down, is
            // dropped.
            if (down == _mouseDown) return Action::None;
            _mouseDown = down;
            out.push_back(InputEvent::Pointer(down ? InputEventKind::PointerDown : InputEventKind::PointerUp,
                                              ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), 0));
            return Action::None;
        }
        case SDL_MOUSEMOTION:
            // Moves count only while the left button is held, so hovering sends nothing.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) return Action::None;
            out.push_back(InputEvent::Pointer(InputEventKind::PointerMove,
                                              ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), 0));
            return Action::None;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const InputEventKind kind = e.type == SDL_FINGERDOWN   ? InputEventKind::PointerDown
                                        : e.type == SDL_FINGERUP   ? InputEventKind::PointerUp
                                                                   : InputEventKind::PointerMove;
            // Finger positions are fractions of the window.
            const glm::vec2 at{e.tfinger.x * _pixels.x, _pixels.y - e.tfinger.y * _pixels.y};
            // Fingers get ids of their own, clear of the mouse (0) and the key drags.
            const int id = 1 + static_cast<int>(static_cast<unsigned long long>(e.tfinger.fingerId) % 64);
            // On a 1080 x 1920 drawable a finger at (0.5, 0.25) arrives at (540, 1440). Ids run
            // from 1 to 64: finger 0 gets 1 and finger 63 gets 64. The unsigned cast keeps the
            // remainder from going negative.
            out.push_back(InputEvent::Pointer(kind, at, id));
            return Action::None;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode key = e.key.keysym.sym;
            const bool down = e.type == SDL_KEYDOWN;
            // Tested before the key is translated, so the press that toggles fullscreen is not
            // also sent to the game. Auto-repeat is left out, or holding F11 would flip the window
            // back and forth.
            if (down && !e.key.repeat &&
                (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))))
                return Action::ToggleFullscreen;
            const KeyCode code = KeyOf(key);
            // A held key starts one drag, however often it repeats; the repeats still go out below
            // as key-down events. A zero direction marks a key that drags nothing.
            if (down && !e.key.repeat) {
                const glm::vec2 direction = engine::KeyDrags::DirectionOf(code);
                if (direction != glm::vec2(0.0f)) _keyDrags.Start(direction, _pixels);
            }
            if (code != KeyCode::None) out.push_back(InputEvent::Key(code, down));
            return Action::None;
        }
        default: return Action::None;
    }
}

}  // namespace facadia::sdl
