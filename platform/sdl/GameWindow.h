#pragma once
// The window on a whole game: the game's world run in the desktop window (see Window.h).

#include "platform/sdl/Window.h"

#include "game/app/Game.h"

namespace facadia::sdl {

/// Opens the window and runs `game` in it (see RunWindowed of a world); the game's quit path runs
/// when the window closes.
inline int RunWindowed(Manager::Game& game, const WindowOptions& options = {}) {
    return RunWindowed(game.World(), options);
}

}  // namespace facadia::sdl
