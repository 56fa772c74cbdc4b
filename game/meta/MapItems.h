#pragma once
// A level button on the level map: remembers its level and starts it when pressed.

#include "engine/scene/Component.h"

namespace Manager {

class MapItems final : public engine::ComponentOf<MapItems> {
public:
    /// The level this button starts.
    int levelId = 0;

    /// The button's press: loads the level as a normal level, starts play and closes the map.
    void StartThisLevel();
};

}  // namespace Manager
