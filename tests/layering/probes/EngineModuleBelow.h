// Planted in engine/scene: the world reads its clock from the module below (the twin of the circle).
#include "engine/time/Clock.h"
