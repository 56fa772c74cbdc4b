/*
 * Turns the page's mouse, touch and key events into the engine's input events. The browser calls
 * the static callbacks between frames; they find the WebInput through the user pointer and call
 * Pointer or Key, which queue events until Poll hands them over in order of arrival. Arrow-style
 * keys also start a drag, which Tick plays out over the frames. Positions depend on the sizes
 * given to SetCanvasSize, so these must follow each change of the canvas. The object has to stay
 * at its address while its callbacks are registered.
 */
#include "platform/web/WebInput.h"

#include <emscripten/html5.h>

#include <glm/common.hpp>

#include <cstring>

namespace facadia::web {
namespace {

using engine::InputEvent;
using engine::InputEventKind;
using engine::KeyCode;

// A key's `code` (the physical key, whatever the layout) as the engine knows it.
KeyCode KeyOf(const char* code) {
    struct Name {
        const char* code;
        KeyCode key;
    };
    // Two codes give Escape, so a browser's back key acts like the Escape key.
    static const Name kNames[] = {
        {"Escape", KeyCode::Escape}, {"BrowserBack", KeyCode::Escape}, {"Enter", KeyCode::Return},
        {"Space", KeyCode::Space},   {"Tab", KeyCode::Tab},            {"Backspace", KeyCode::Backspace},
        {"ArrowLeft", KeyCode::Left}, {"ArrowRight", KeyCode::Right},  {"ArrowUp", KeyCode::Up},
        {"ArrowDown", KeyCode::Down},
    };
    for (const Name& n : kNames)
        if (std::strcmp(code, n.code) == 0) return n.key;
    // "KeyD" gives A + 3, which relies on the engine's letters being numbered in a row. The tests
    // stop at the first mismatch, so a short code is never read past its end, and the check for
    // the terminator rejects longer names.
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == '\0')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code[3] - 'A'));
    // "Digit7" gives Alpha0 + 7. The number pad's codes begin with "Numpad" and so match nothing
    // here.
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == '\0')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (code[5] - '0'));
    return KeyCode::None;
}

WebInput& Self(void* user) { return *static_cast<WebInput*>(user); }

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    // Only the left button counts. A move is let through whatever `button` says, since that field
    // only has a meaning for presses and releases.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const InputEventKind kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? InputEventKind::PointerDown
                                : type == EMSCRIPTEN_EVENT_MOUSEUP ? InputEventKind::PointerUp
                                                                   : InputEventKind::PointerMove;
    Self(user).Pointer(kind, 0, static_cast<float>(e->targetX), static_cast<float>(e->targetY));
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    // Whatever is not a start or a move becomes a release, so a touch the system cancels also ends
    // its drag instead of leaving a finger down.
    const InputEventKind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART ? InputEventKind::PointerDown
                                : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? InputEventKind::PointerMove
                                                                     : InputEventKind::PointerUp;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event lists every finger on the page, including those that did nothing; without this
        // test, lifting one finger would release the others too.
        if (!t.isChanged) continue;
        // Fingers get ids of their own, clear of the mouse (0) and the key drags.
        const int id = 1 + static_cast<int>(static_cast<unsigned>(t.identifier) % 64u);
        // Identifiers 0 to 63 become ids 1 to 64, and 64 wraps to 1 again. The unsigned cast in
        // the id keeps a negative identifier within that range as well.
        Self(user).Pointer(kind, id, static_cast<float>(t.targetX), static_cast<float>(t.targetY));
    }
    return EM_TRUE;  // no mouse events made up from the touches, no scrolling of the page
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    // Handled before the game's keys and consumed on both press and release, so the browser
    // doesn't act on F11 too. Only the first press toggles; holding the key would otherwise flip
    // fullscreen back and forth.
    if (std::strcmp(e->code, "F11") == 0) {
        if (type == EMSCRIPTEN_EVENT_KEYDOWN && !e->repeat) {
            EmscriptenFullscreenChangeEvent state{};
            emscripten_get_fullscreen_status(&state);
            if (state.isFullscreen) emscripten_exit_fullscreen();
            else emscripten_request_fullscreen("#canvas", EM_FALSE);
        }
        return EM_TRUE;
    }
    Self(user).Key(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat != 0);
    return KeyOf(e->code) != KeyCode::None ? EM_TRUE : EM_FALSE;  // other keys stay the browser's
}

// Registers the page's callbacks on `self`, or removes them all (null).
void Listen(const char* target, WebInput* self) {
    // A null callback makes emscripten remove the handler, so one list serves both ways: an event
    // added here is also removed, as long as target and event stay the same in both calls.
    const bool on = self != nullptr;
    emscripten_set_mousedown_callback(target, self, EM_FALSE, on ? OnMouse : nullptr);
    // Up and move on the page, so that a drag that leaves the canvas still ends.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, EM_FALSE, on ? OnMouse : nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, EM_FALSE, on ? OnMouse : nullptr);
    emscripten_set_touchstart_callback(target, self, EM_FALSE, on ? OnTouch : nullptr);
    emscripten_set_touchmove_callback(target, self, EM_FALSE, on ? OnTouch : nullptr);
    emscripten_set_touchend_callback(target, self, EM_FALSE, on ? OnTouch : nullptr);
    emscripten_set_touchcancel_callback(target, self, EM_FALSE, on ? OnTouch : nullptr);
    // Keys are taken from the window, so they arrive even when the canvas doesn't have the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, on ? OnKey : nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, on ? OnKey : nullptr);
}

}  // namespace

WebInput::WebInput(const char* target) : _target(target) { Listen(_target, this); }

// The callbacks hold a raw pointer to this object, so they must be gone before it is.
WebInput::~WebInput() { Listen(_target, nullptr); }

void WebInput::SetCanvasSize(glm::vec2 css, glm::vec2 pixels) {
    // At least 1 in each direction, so that ToScreen never divides by zero while the canvas has no
    // size yet.
    _css = glm::max(css, glm::vec2(1.0f));
    _pixels = glm::max(pixels, glm::vec2(1.0f));
}

glm::vec2 WebInput::ToScreen(float x, float y) const {
    // The page counts CSS pixels from the canvas's top left; the engine drawing-buffer pixels from
    // the bottom left.
    const glm::vec2 scale = _pixels / _css;
    // With a canvas of 400x300 CSS pixels and a buffer of 800x600, the scale is 2 and the point
    // (100, 50) becomes (200, 600 - 100) = (200, 500).
    return {x * scale.x, _pixels.y - y * scale.y};
}

void WebInput::Pointer(InputEventKind kind, int id, float cssX, float cssY) {
    if (id == 0) {
        // The mouse is a pointer only while its button is down.
        if (kind == InputEventKind::PointerMove && !_mouseDown) return;
        if (kind != InputEventKind::PointerMove) {
            const bool down = kind == InputEventKind::PointerDown;
            // Drops a press while already down and a release without a press, such as a button
            // pressed outside the canvas and let go over it. The engine thus sees the mouse's
            // presses and releases strictly in turn.
            if (down == _mouseDown) return;
            _mouseDown = down;
        }
    }
    _pending.push_back(InputEvent::Pointer(kind, ToScreen(cssX, cssY), id));
}

void WebInput::Key(const char* code, bool down, bool repeat) {
    const KeyCode key = KeyOf(code);
    if (key == KeyCode::None) return;
    // The browser repeats a held key; only the first press may start a drag, or holding an arrow
    // would start one after another.
    if (down && !repeat) {
        const glm::vec2 direction = engine::KeyDrags::DirectionOf(key);
        // A zero direction marks a key that drags nothing. The drag is given the buffer's size in
        // pixels, the same units ToScreen yields.
        if (direction != glm::vec2(0.0f)) _keyDrags.Start(direction, _pixels);
    }
    // Direction keys are queued as ordinary key events as well as starting their drag, and a
    // release is queued without touching the drag.
    if (!repeat) _pending.push_back(InputEvent::Key(key, down));
}

void WebInput::Poll(std::vector<InputEvent>& out) {
    // Appends, so events the caller has already gathered in `out` stay in front. Clearing the
    // queue afterwards makes sure each event is delivered once.
    out.insert(out.end(), _pending.begin(), _pending.end());
    _pending.clear();
}

// Key drags don't pass through the queue, so Poll alone would never bring them: they need this
// call too.
void WebInput::Tick(std::vector<InputEvent>& out, float swipeThreshold) { _keyDrags.Tick(out, swipeThreshold); }

}  // namespace facadia::web
