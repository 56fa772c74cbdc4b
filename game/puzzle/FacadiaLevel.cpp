/*
 * Gives a level four new walls, with opposite walls equally wide.
 */
#include "game/puzzle/FacadiaLevel.h"

namespace FacadiaEditor::Scripts {

void FacadiaLevel::SetSides() {
    sides = {LevelSide(width, height), LevelSide(depth, height), LevelSide(width, height), LevelSide(depth, height)};
}

}  // namespace FacadiaEditor::Scripts
