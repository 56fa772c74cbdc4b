// Must not compile: the engine cannot see the game.
#include "game/app/Utility.h"
int EngineProbe() { return Manager::Utility::Random(1); }
