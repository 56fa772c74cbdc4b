/*
 * Turns one wall's level data into a grid of cell objects and answers play's questions about it by
 * position. Init sizes the grid and builds the rules before any cell exists, because each cell
 * reads those rules while it sets itself up. Paint state then lives in the rules alone, so
 * painting, queries and the unpainted view cannot disagree.
 */
#include "game/puzzle/BuildingSide.h"

#include "game/base/Utility.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace Manager {

void BuildingSide::Init(int number, const FacadiaEditor::Scripts::LevelSide& side) {
    // Back to identity first, since the turn at the end is relative and would add up over repeated
    // Inits; wall 3 ends at 270 degrees.
    ResetSide();
    _cells.clear();
    num = number;
    sideX = side.Columns();
    sideY = side.Rows();
    _rules = Building::Wall::FromSide(side);
    spongePosition = side.spongePosition;
    if (engine::GameObject* container = cellContainer.Get()) Utility::DestroyAllChildren(container->transform());
    InstantiateCells(side);
    transform().Rotate({0.0f, static_cast<float>(num) * 90.0f, 0.0f});
}

void BuildingSide::ResetSide() { transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); }

void BuildingSide::InstantiateCells(const FacadiaEditor::Scripts::LevelSide& side) {
    engine::GameObject* container = cellContainer.Get();
    if (!container || !cellPrefab) {
        // The grid stays empty although sideX and sideY are set, so CellAt throws for every
        // position and the unpainted iteration ends at 0.
        engine::Log::Error("BuildingSide {}: no cell container or cell template; the wall stays empty", num);
        return;
    }
    engine::Scene& scene = *gameObject().GetScene();
    _cells.reserve(static_cast<std::size_t>(sideX));
    for (int x = 0; x < sideX; ++x) {
        std::vector<Cell*> column;
        column.reserve(static_cast<std::size_t>(sideY));
        for (int y = 0; y < sideY; ++y) {
            engine::GameObject& object = scene.Instantiate(*cellPrefab, &container->transform());
            Cell* cell = object.GetComponent<Cell>();
            if (!cell) cell = &object.AddComponent<Cell>();
            // Must precede the cell's Init, which reaches the rules through this reference.
            cell->side = engine::Ref<BuildingSide>(this);
            cell->Init(side[x].at(static_cast<std::size_t>(y)), x, y, sideX);
            column.push_back(cell);
        }
        _cells.push_back(std::move(column));
    }
}

void BuildingSide::SetSideDepth(int buildingDepth) {
    depth = buildingDepth;
    // The offset is local, so it turns with the wall: a depth of 6 puts the cells at local z -3.
    if (engine::GameObject* container = cellContainer.Get())
        container->transform().SetLocalPosition({0.0f, 0.0f, -static_cast<float>(buildingDepth) * 0.5f});
}

Cell& BuildingSide::CellAt(int x, int y) const {
    // A negative index becomes a huge unsigned value in the cast, so it throws like one past the
    // end.
    return *_cells.at(static_cast<std::size_t>(x)).at(static_cast<std::size_t>(y));
}

void BuildingSide::PaintCell(glm::ivec2 position) {
    Cell& cell = CellAt(position.x, position.y);
    if (_rules.IsBlock(position.x, position.y) || _rules.IsPainted(position.x, position.y)) return;
    cell.Paint(true);
}

bool BuildingSide::IsBlock(int x, int y) const { return CellAt(x, y).isBlock; }

bool BuildingSide::IsGem(int x, int y) const { return CellAt(x, y).isGem; }

bool BuildingSide::IsPainted(glm::ivec2 position) const {
    try {
        // Called only for its bounds check; the cell itself is not used.
        CellAt(position.x, position.y);
        return _rules.IsBlock(position.x, position.y) || _rules.IsPainted(position.x, position.y);
    } catch (const std::out_of_range& e) {
        engine::Log::Error("BuildingSide {}: IsPainted({}, {}) outside the {}x{} grid: {}", num, position.x,
                           position.y, sideX, sideY, e.what());
        throw;
    }
}

void BuildingSide::UnpaintedCells::iterator::Skip() {
    const int end = _side->_cells.empty() ? 0 : _side->sideX * _side->sideY;
    while (_at < end) {
        // Undoes the column-by-column numbering: with sideY 5, index 7 is column 1, row 2.
        const int x = _at / _side->sideY, y = _at % _side->sideY;
        if (!_side->_rules.IsBlock(x, y) && !_side->_rules.IsPainted(x, y)) return;
        ++_at;
    }
}

void BuildingSide::TagTheGemAsGained(int x, int y) {
    Cell& cell = CellAt(x, y);
    if (engine::GameObject* g = cell.gem.Get()) g->SetActive(false);
    cell.isGem = false;
}

}  // namespace Manager
