/*
 * Lays children out in equal cells. GridSize turns a child count into columns and rows,
 * PreferredSize turns those into a size with gaps and padding, and SetLayout places each child in
 * its cell. All three work from the same count of layout children, so the measured and the placed
 * grid agree for the same rectangle.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::ivec2 GridLayoutGroup::GridSize(int count) const {
    if (count <= 0) return {0, 0};
    // Rounds up so that a part-filled line gets its own row or column: 7 children in 3 columns
    // need (7 + 2) / 3 = 3 rows.
    auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
    int fixed = std::max(1, constraintCount);
    if (constraint != Constraint::Flexible && constraintCount < 1)
        Log::Warning("GridLayoutGroup on '{}': constraint count {} below 1, using 1", gameObject().name, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount: return {fixed, ceilDiv(count, fixed)};
        case Constraint::FixedRowCount: return {ceilDiv(count, fixed), fixed};
        case Constraint::Flexible: break;
    }
    const UiRect rect = OwnRect();
    const glm::vec2 inner{rect.width - padding.left - padding.right, rect.height - padding.top - padding.bottom};
    // A small tolerance so that a width of exactly n cells holds n cells despite rounding.
    auto fit = [](float space, float cell, float gap) {
        const float step = cell + gap;
        // n cells have only n - 1 gaps, so one gap is added to the space before dividing: 320 wide
        // with cells of 100 and gaps of 10 gives 330 / 110 = 3. At least 1 is returned, as the
        // result is used as a divisor.
        return step > 0.0f ? std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / step))) : 1;
    };
    if (startAxis == Axis::Horizontal) {
        // Capped at the child count, so that alignment works on the cells in use and not on empty
        // columns.
        const int cols = std::min(count, fit(inner.x, cellSize.x, spacing.x));
        return {cols, ceilDiv(count, cols)};
    }
    const int rows = std::min(count, fit(inner.y, cellSize.y, spacing.y));
    return {ceilDiv(count, rows), rows};
}

// With a flexible constraint the result depends on the current rectangle, since GridSize fits
// cells into it.
glm::vec2 GridLayoutGroup::PreferredSize() const {
    const glm::ivec2 grid = GridSize(static_cast<int>(LayoutChildren().size()));
    auto span = [](int n, float cell, float gap) { return n > 0 ? n * cell + (n - 1) * gap : 0.0f; };
    return {span(grid.x, cellSize.x, spacing.x) + padding.left + padding.right,
            span(grid.y, cellSize.y, spacing.y) + padding.top + padding.bottom};
}

void GridLayoutGroup::SetLayout() {
    const auto children = LayoutChildren();
    const int count = static_cast<int>(children.size());
    // An empty grid has 0 columns and rows, which the divisions below could not take.
    if (count == 0) return;
    const glm::ivec2 grid = GridSize(count);
    const UiRect rect = OwnRect();
    const glm::vec2 inner{rect.width - padding.left - padding.right, rect.height - padding.top - padding.bottom};
    const glm::vec2 block{grid.x * cellSize.x + (grid.x - 1) * spacing.x, grid.y * cellSize.y + (grid.y - 1) * spacing.y};
    const glm::vec2 align = AlignmentFractions(childAlignment);
    // The fraction shares out the space left over: inner width 400, block width 320 and fraction
    // 0.5 move the block 40 to the right of the padding.
    const glm::vec2 start{padding.left + (inner.x - block.x) * align.x, padding.top + (inner.y - block.y) * align.y};
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

    for (int i = 0; i < count; ++i) {
        // In a grid of 3 columns and 2 rows, child 4 lands in column 1, row 1 when rows fill
        // first, and in column 2, row 0 when columns do.
        int col = startAxis == Axis::Horizontal ? i % grid.x : i / grid.y;
        int row = startAxis == Axis::Horizontal ? i / grid.x : i % grid.y;
        // Mirrors the index, so with 3 columns the first child goes to column 2.
        if (fromRight) col = grid.x - 1 - col;
        if (fromBottom) row = grid.y - 1 - row;
        const glm::vec2 topLeft = start + glm::vec2(col, row) * (cellSize + spacing);
        Place(*children[static_cast<std::size_t>(i)], rect, topLeft, cellSize);
    }
}

}  // namespace engine
