// Compiles: the platform layer sees SDL and the game.
#include <SDL.h>
#include "game/base/Utility.h"
int PlatformProbe() { return SDL_INIT_VIDEO + Manager::Utility::Random(1); }
