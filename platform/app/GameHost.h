#pragma once
// The whole game for one `facadia` run: the command line's options made into the game's own
// options, and the one owner of the game built from them. Construction runs the first frame; the
// run's loop steps the world after that.

#include "AppOptions.h"
#include "ExitCode.h"

#include "game/app/Game.h"

#include <memory>
#include <string>

namespace facadia::app {

class GameHost {
public:
    /// The game's options for these command-line options; `windowed` when the game runs in the
    /// desktop window (the wall clock, videos decoded, reminders given to the desktop).
    static Manager::GameOptions GameOptionsFor(const AppOptions& options, bool windowed);
    /// Builds the game; on failure returns null and sets `failure` and `why`.
    static std::unique_ptr<GameHost> Create(const AppOptions& options, bool windowed, ExitCode& failure,
                                            std::string& why);

    engine::World& World() { return _game->World(); }
    Manager::Game& Game() { return *_game; }

private:
    std::unique_ptr<Manager::Game> _game;
};

}  // namespace facadia::app
