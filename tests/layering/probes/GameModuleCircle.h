// Planted in game/config: the tuning would reach the screens, which read the tuning.
#include "game/app/ViewManager.h"
