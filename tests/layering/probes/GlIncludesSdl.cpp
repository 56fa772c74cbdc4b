// Must not compile: the renderer sees GL and the engine, never the window library.
#include <SDL.h>
int GlProbe() { return SDL_INIT_VIDEO; }
