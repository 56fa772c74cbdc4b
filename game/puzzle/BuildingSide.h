#pragma once
// One wall of the building: the level's grid of cell codes made into cell objects, placed in
// space, over the wall's rules (Building::Wall), which keep what is painted. The cells' looks,
// `unpaintedCells` and the controller's counters all read that one paint state.
// Positions are (column, row), row 0 at the bottom; an index outside the grid throws
// std::out_of_range.

#include "game/puzzle/Cell.h"
#include "game/puzzle/LevelSide.h"
#include "game/puzzle/Wall.h"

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
    /// The paintable cells not painted yet, in creation order (column by column, bottom to top):
    /// a view of the wall's paint, not a list of its own.
    class UnpaintedCells {
    public:
        class iterator {
        public:
            using value_type = Cell*;
            using difference_type = std::ptrdiff_t;
            iterator(const BuildingSide* side, int at) : _side(side), _at(at) { Skip(); }
            Cell* operator*() const { return &_side->CellAt(_at / _side->sideY, _at % _side->sideY); }
            iterator& operator++() {
                ++_at;
                Skip();
                return *this;
            }
            bool operator==(const iterator& other) const { return _at == other._at; }

        private:
            void Skip();
            const BuildingSide* _side;
            int _at;
        };
        explicit UnpaintedCells(const BuildingSide* side) : _side(side) {}
        /// Unpainted paintable cells.
        std::size_t size() const { return static_cast<std::size_t>(_side->_rules.UnpaintedCount()); }
        /// Every paintable cell is painted.
        bool empty() const { return _side->_rules.Done(); }
        iterator begin() const { return {_side, 0}; }
        iterator end() const { return {_side, _side->_cells.empty() ? 0 : _side->sideX * _side->sideY}; }

    private:
        const BuildingSide* _side;
    };
    /// The paintable cells not painted yet.
    UnpaintedCells unpaintedCells() const { return UnpaintedCells(this); }
    /// The wall's rules and paint.
    const Building::Wall& Rules() const { return _rules; }
    /// The wall's rules and paint, for the cells that show it.
    Building::Wall& Rules() { return _rules; }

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
    Building::Wall _rules;
    // Cells are children of the container and are replaced only by Init, which rebuilds this
    // grid at the same time, so plain pointers never outlive their cells.
    std::vector<std::vector<Cell*>> _cells;
};

}  // namespace Manager
