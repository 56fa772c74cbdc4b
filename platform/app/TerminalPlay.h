#pragma once
// --play: a person plays in the terminal, on the real clock, the same game as in the window. The
// screen shows the wall in play as --show draws it, the texts on screen, and the controls a finger
// could press now, each with a number key. Keys: the arrows or WASD slide the sponge, a number
// presses its control, Escape is the back key, q quits.

#include "GameLoop.h"
#include "WallPicture.h"

#include <cstdio>
#include <string>

namespace facadia::app {

class TerminalPlay {
public:
    /// Reads keys from the terminal at `inFd` (put in raw mode until the play ends) and draws into
    /// `out`.
    TerminalPlay(GameLoop& loop, int inFd, std::FILE* out, WallPicture::Colour colour);
    ~TerminalPlay();
    TerminalPlay(const TerminalPlay&) = delete;
    TerminalPlay& operator=(const TerminalPlay&) = delete;

    /// Plays until q, the game quits or the input ends.
    void Run();

private:
    /// Handles the keys waiting on the terminal; false once the player quit or the input ended.
    bool ReadKeys();
    void Key(std::string_view key);
    void Draw();

    GameLoop& _loop;
    int _in;
    std::FILE* _out;
    WallPicture::Colour _colour;
    bool _raw = false;
    struct Saved;
    Saved* _saved = nullptr;
    std::string _pending;    // bytes of a key sequence not complete yet
    std::string _lastDrawn;  // the screen as last drawn
    std::vector<std::string> _pressable;  // the numbered controls, by number - 1
};

}  // namespace facadia::app
