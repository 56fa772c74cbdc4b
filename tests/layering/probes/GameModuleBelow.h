// Planted in game/puzzle: the puzzle reads the tuning below it (the twin of the circle).
#include "game/config/GlobalConfig.h"
