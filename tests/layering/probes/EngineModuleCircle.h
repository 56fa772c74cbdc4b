// Planted in engine/time: the clock would reach the world that holds it, a circle between modules.
#include "engine/scene/World.h"
