/*
 * Plays the game in a terminal, with keys as input and text as the picture. The constructor
 * switches the terminal to unbuffered, silent input and the destructor puts it back. In between,
 * Run repeats one frame, the waiting keys and a redraw. Draw and Key share the list of pressable
 * paths: Draw numbers the controls, and a digit key presses the one that had that number in the
 * latest drawing.
 */
#include "TerminalPlay.h"

#include "OnScreen.h"
#include "WallShow.h"

#include "game/puzzle/GameManager.h"

#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"

#include <fmt/format.h>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace facadia::app {
namespace {

// One digit key per control, 1 to 9, so a tenth pressable control is not offered.
constexpr int kMaxNumbered = 9;
constexpr char kEscape = '\x1b';

std::string LastName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The terminal settings found at the start, kept until the destructor restores them.
struct TerminalPlay::Saved {
    termios mode{};
};

TerminalPlay::TerminalPlay(GameLoop& loop, int inFd, std::FILE* out, WallPicture::Colour colour)
    : _loop(loop), _in(inFd), _out(out), _colour(colour), _saved(new Saved) {
    // Fails when the input is not a terminal, such as a pipe; the mode is then left alone and keys
    // are still read.
    if (::tcgetattr(_in, &_saved->mode) == 0) {
        termios raw = _saved->mode;
        // Keys one at a time, unseen; Ctrl-C still stops the game through its quit signal.
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        // With both at zero a read returns at once, even with nothing typed, so the frame loop is
        // not held up.
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        _raw = ::tcsetattr(_in, TCSANOW, &raw) == 0;
    }
    std::fputs("\x1b[?25l", _out);  // no cursor blinking over the wall
}

TerminalPlay::~TerminalPlay() {
    if (_raw) ::tcsetattr(_in, TCSANOW, &_saved->mode);
    std::fputs("\x1b[?25h\n", _out);
    std::fflush(_out);
    delete _saved;
}

void TerminalPlay::Run() {
    while (!_loop.Ended()) {
        _loop.Step();
        // False means the player asked to quit or the input is gone. The game is told to quit and
        // nothing more is drawn.
        if (!ReadKeys()) {
            _loop.World().Quit();
            break;
        }
        Draw();
    }
}

bool TerminalPlay::ReadKeys() {
    pollfd ready{_in, POLLIN, 0};
    // A timeout of zero only asks whether bytes are waiting, so all that has arrived is gathered
    // without delaying the frame.
    while (::poll(&ready, 1, 0) > 0) {
        if (ready.revents & (POLLHUP | POLLERR | POLLNVAL)) return false;
        char bytes[64];
        const ssize_t n = ::read(_in, bytes, sizeof bytes);
        if (n <= 0) return false;
        _pending.append(bytes, static_cast<std::size_t>(n));
    }
    // Arrow keys come as ESC [ A .. D; an Escape alone is the back key.
    while (!_pending.empty()) {
        if (_pending[0] == kEscape && _pending.size() >= 3 && _pending[1] == '[') {
            Key(_pending.substr(0, 3));
            _pending.erase(0, 3);
        } else if (_pending[0] == kEscape && _pending.size() >= 2 && _pending[1] == '[') {
            // The bytes stay in _pending for the next call. Handling them now would turn the start
            // of an arrow key into the back key.
            break;  // the rest of the sequence is on its way
        } else {
            if (_pending[0] == 'q' || _pending[0] == 'Q') return false;
            Key(_pending.substr(0, 1));
            _pending.erase(0, 1);
        }
    }
    return true;
}

void TerminalPlay::Key(std::string_view key) {
    glm::vec2 dir{0.0f};
    if (key == "\x1b[A" || key == "w" || key == "W") dir = {0, 1};
    if (key == "\x1b[B" || key == "s" || key == "S") dir = {0, -1};
    if (key == "\x1b[D" || key == "a" || key == "A") dir = {-1, 0};
    if (key == "\x1b[C" || key == "d" || key == "D") dir = {1, 0};
    if (dir != glm::vec2{0.0f}) {
        _loop.Swipe(dir);
        return;
    }
    if (key.size() == 1 && key[0] == kEscape) {
        auto& input = engine::InputSystem::Ensure(_loop.World());
        // Press and release go into separate frames, so the game sees the key held for one frame
        // and then let go.
        input.Queue(engine::InputEvent::Key(engine::KeyCode::Escape, true));
        _loop.Step();
        input.Queue(engine::InputEvent::Key(engine::KeyCode::Escape, false));
        _loop.Step();
        return;
    }
    if (key.size() == 1 && key[0] >= '1' && key[0] <= '9') {
        // Key '2' gives index 1. A digit beyond the list does nothing, and a refused press is
        // passed over silently.
        const std::size_t index = static_cast<std::size_t>(key[0] - '1');
        std::string why;
        if (index < _pressable.size()) _loop.Press(_pressable[index], why);
    }
}

void TerminalPlay::Draw() {
    const std::vector<OnScreen::Widget> widgets = OnScreen::Now(_loop.World());
    std::vector<std::string> pressable;
    std::string texts, controls;
    for (const OnScreen::Widget& w : widgets) {
        if (w.kind == OnScreen::Widget::Kind::Text) {
            if (!w.text.empty()) texts += (texts.empty() ? "" : "  |  ") + w.text;
            continue;
        }
        if (!w.interactable || !w.reachable || static_cast<int>(pressable.size()) >= kMaxNumbered) continue;
        pressable.push_back(w.path);
        // A control without a caption is shown by the last name of its path, so "Canvas/Main/Play"
        // becomes "Play".
        std::string label = w.text.empty() ? LastName(w.path) : w.text;
        if (w.kind == OnScreen::Widget::Kind::Toggle) label += w.on ? " (on)" : " (off)";
        controls += fmt::format("{}{} {}", controls.empty() ? "" : "   ", pressable.size(), label);
    }
    const Manager::GameManager* gm = Manager::GameManager::instance;
    const bool sliding = gm && gm->SpongeMoving();
    const bool turning = gm && (gm->state == Manager::GameState::CameraMoving || gm->SideChangePending());

    std::string screen;
    for (const std::string& line : WallShow::Lines(_colour)) screen += line + "\r\n";
    if (sliding) screen += "  (sliding)\r\n";
    if (turning) screen += "  (turning to the next wall)\r\n";
    screen += "\r\n" + texts + "\r\n\r\n";
    screen += (controls.empty() ? std::string("(nothing to press)") : controls) + "\r\n";
    screen += "arrows or WASD slide, a number presses, Esc is back, q quits\r\n";
    // Stored before the early return below, because the paths behind the numbers can change while
    // the text stays the same.
    _pressable = std::move(pressable);
    // An unchanged picture is not written again. Otherwise the cursor goes home and the screen is
    // cleared before the new one.
    if (screen == _lastDrawn) return;
    _lastDrawn = screen;
    std::fputs(("\x1b[H\x1b[J" + screen).c_str(), _out);
    std::fflush(_out);
}

}  // namespace facadia::app
