// Compiles: the game sees the engine and itself (the twin of the probes that must fail).
#include "engine/scene/GameObject.h"
#include "game/base/Utility.h"
int GameProbe() { return Manager::Utility::Random(1); }
