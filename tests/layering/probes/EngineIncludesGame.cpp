// Must not compile: the engine cannot see the game.
#include "game/base/Utility.h"
int EngineProbe() { return Manager::Utility::Random(1); }
