#pragma once
// One wall of a level: its columns left to right as the wall faces the viewer, and the cell the
// sponge starts on. The cell at column x, row y is `data[x].rows[y]`.

#include "game/puzzle/LevelCol.h"

#include "engine/json/JsonFields.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace FacadiaEditor::Scripts {

struct LevelSide {
    std::vector<LevelCol> data;
    /// (-1, -1) until a start cell is chosen; a file that leaves it out is refused at load.
    glm::ivec2 spongePosition{-1, -1};

    /// An empty wall (what a level file's wall is read into).
    LevelSide() = default;
    /// A blank wall of `width` columns of `height` "wall" cells, with no start cell chosen.
    LevelSide(int width, int height);

    /// The rows of column `col`; throws std::out_of_range outside the wall.
    std::vector<std::string>& operator[](int col);
    /// The rows of column `col`; throws std::out_of_range outside the wall.
    const std::vector<std::string>& operator[](int col) const;

    /// Columns of the wall (the length of `data`).
    int Columns() const { return static_cast<int>(data.size()); }
    /// Rows of the wall, taken from its first column as play does; 0 for a wall without columns.
    int Rows() const { return data.empty() ? 0 : static_cast<int>(data.front().rows.size()); }

    static constexpr auto JsonFields() {
        return engine::JsonFieldList(engine::JsonField("data", &LevelSide::data),
                                     engine::JsonField("spongePosition", &LevelSide::spongePosition));
    }
};

}  // namespace FacadiaEditor::Scripts
