#pragma once
// Places the children in a grid of equal cells, filling rows (or columns) from a corner.

#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup final : public ComponentOf<GridLayoutGroup, LayoutGroup> {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    Corner startCorner = Corner::UpperLeft;
    /// Horizontal fills a row before starting the next one.
    Axis startAxis = Axis::Horizontal;
    /// Flexible fits as many cells across as the inner width allows.
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    glm::vec2 PreferredSize() const override;

    /// Columns and rows for `count` children in the current rectangle.
    glm::ivec2 GridSize(int count) const;
};

}  // namespace engine
