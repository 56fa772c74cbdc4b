/*
 * Builds blank walls and gives column access that throws outside the wall.
 */
#include "game/puzzle/LevelSide.h"

#include "game/puzzle/CellCode.h"

#include <stdexcept>

namespace FacadiaEditor::Scripts {

LevelSide::LevelSide(int width, int height) {
    // A width of zero or less leaves no columns, while a height of zero or less still makes the
    // columns, each without rows.
    if (width <= 0) return;
    const auto rowCount = static_cast<std::size_t>(height > 0 ? height : 0);
    data.resize(static_cast<std::size_t>(width));
    for (LevelCol& col : data) col.rows.assign(rowCount, std::string(CellCode::kBlank));
}

std::vector<std::string>& LevelSide::operator[](int col) {
    // Caught before the cast, which would turn -1 into a huge index; at() refuses columns past the
    // end.
    if (col < 0) throw std::out_of_range("LevelSide: column " + std::to_string(col) + " is outside the wall");
    return data.at(static_cast<std::size_t>(col)).rows;
}

const std::vector<std::string>& LevelSide::operator[](int col) const {
    if (col < 0) throw std::out_of_range("LevelSide: column " + std::to_string(col) + " is outside the wall");
    return data.at(static_cast<std::size_t>(col)).rows;
}

}  // namespace FacadiaEditor::Scripts
