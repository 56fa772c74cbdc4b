// Must not compile: the game cannot see SDL.
#include <SDL.h>
int GameProbe() { return SDL_INIT_VIDEO; }
