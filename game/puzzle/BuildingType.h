#pragma once
// The rarity of a building; stored in level files as its number.

namespace FacadiaEditor::Scripts {

enum class BuildingType : int { Normal = 0, Rare = 1, Epic = 2 };

}  // namespace FacadiaEditor::Scripts
