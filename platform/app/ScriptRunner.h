#pragma once
// Plays a parsed script on a running game, line by line, through the frame loop: presses,
// swipes and drags go in as finger input, waits run game time, checks read the widgets.

#include "GameLoop.h"
#include "Script.h"

#include <string>

namespace facadia::app {

class ScriptRunner {
public:
    struct Result {
        bool passed = true;
        /// "NAME:LINE: why" when a line failed.
        std::string message;
        /// The script ran `quit` (or the game quit on its own).
        bool quit = false;
    };

    /// Runs every step of `script`; stops at the first line that fails.
    static Result Run(const Script& script, GameLoop& loop);
};

}  // namespace facadia::app
