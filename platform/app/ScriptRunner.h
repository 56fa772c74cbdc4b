#pragma once
// Plays a parsed script on a running game, line by line, through the frame loop: presses,
// swipes and drags go in as finger input (a swipe once the sponge can slide), waits run game
// time, checks read the widgets.

#include "GameLoop.h"
#include "Script.h"

#include <cstdio>
#include <string>
#include <vector>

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

    /// How long a swipe waits for the sponge to be able to slide, in seconds of game time.
    static constexpr double kSwipeWaitSeconds = 5.0;

    /// One message per line whose widget path names a screen under the canvas that the built
    /// game does not have ("NAME:LINE: no screen at 'Canvas/Mian'").
    static std::vector<std::string> CheckScreens(const Script& script, const engine::Scene& scene);
    /// Runs every step of `script`; stops at the first line that fails. `widgets` prints to `out`.
    static Result Run(const Script& script, GameLoop& loop, std::FILE* out = stdout);
};

}  // namespace facadia::app
