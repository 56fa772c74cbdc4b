#pragma once
// Small levels and walls that tests and benchmarks of the level code share.

#include "game/puzzle/FacadiaLevel.h"

namespace facadia::test {

/// Four walls of a 3 x 2 x 2 building, start cells at the bottom left, one brick on wall 0: a
/// valid level that any start cell can paint.
inline FacadiaEditor::Scripts::FacadiaLevel SmallBuilding() {
    FacadiaEditor::Scripts::FacadiaLevel level;
    level.width = 3;
    level.depth = 2;
    level.height = 2;
    level.SetSides();
    for (auto& side : level.sides) side.spongePosition = {0, 0};
    level.sides[0][2][1] = "blockBrick";
    return level;
}

}  // namespace facadia::test
