#pragma once
// One wall of the building: the level's grid of cell codes made into cell objects, placed in
// space, with the bookkeeping the puzzle runs on (obstacles, gems, the cells still unpainted).
// Positions are (column, row), row 0 at the bottom; an index outside the grid throws
// std::out_of_range.

#include "game/puzzle/Cell.h"
#include "game/puzzle/LevelSide.h"

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace Manager {

class BuildingSide final : public engine::ComponentOf<BuildingSide> {
public:
    int num = 0;
    int sideX = 0;
    int sideY = 0;
    /// The building's extent perpendicular to this wall, in cells.
    int depth = 0;
    glm::ivec2 spongePosition{0, 0};
    /// Parent of the cell objects (scene).
    engine::Ref<engine::GameObject> cellContainer;
    /// Template of one cell, carrying a Cell (scene).
    std::shared_ptr<const engine::GameObject> cellPrefab;
    /// The paintable cells not painted yet, in creation order.
    std::vector<Cell*> unpaintedCells;

    /// Rebuilds the wall from level data as wall `number`.
    void Init(int number, const FacadiaEditor::Scripts::LevelSide& side);
    /// Sets the wall's local rotation to the identity.
    void ResetSide();
    /// Creates the cells column by column, each column bottom to top.
    void InstantiateCells(const FacadiaEditor::Scripts::LevelSide& side);
    /// Stores the depth and moves the cell container half of it in front of the centre.
    void SetSideDepth(int buildingDepth);
    /// Paints the cell if it is still unpainted.
    void PaintCell(glm::ivec2 position);
    /// The cell at (x, y) is an obstacle.
    bool IsBlock(int x, int y) const;
    /// The cell at (x, y) still carries a gem.
    bool IsGem(int x, int y) const;
    /// The cell is painted or an obstacle; logs and rethrows for a position outside the grid.
    bool IsPainted(glm::ivec2 position) const;
    /// Hides the cell's gem and clears its flag, so a gem is collected once.
    void TagTheGemAsGained(int x, int y);
    /// The cell at (x, y).
    Cell& CellAt(int x, int y) const;

    /// Points the container at the copied one.
    void OnCloned(const engine::CloneMap& map) override { cellContainer = map.Remap(cellContainer); }

private:
    // Cells are children of the container and are replaced only by Init, which rebuilds this
    // grid at the same time, so plain pointers never outlive their cells.
    std::vector<std::vector<Cell*>> _cells;
};

}  // namespace Manager
