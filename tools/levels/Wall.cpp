/*
 * Converts walls between a level side's code grid, flat per-cell arrays and a text picture.
 * FromSide and FromText both fill the arrays through Index, so Paintable and Draw treat either
 * result alike. Row 0 is the wall's bottom, so both text directions flip the rows.
 */
#include "tools/levels/Wall.h"

#include "game/puzzle/CellCode.h"

#include <sstream>

namespace facadia::levels {

using FacadiaEditor::Scripts::CellCode;

Mask Wall::Paintable() const {
    Mask m = 0;
    // Cells() must not exceed 128, because Bit shifts a 128-bit value and a larger shift is
    // undefined.
    for (int i = 0; i < Cells(); ++i)
        if (!block[static_cast<std::size_t>(i)]) m |= Bit(i);
    return m;
}

Wall Wall::FromSide(const FacadiaEditor::Scripts::LevelSide& side) {
    Wall w;
    w.width = side.Columns();
    w.height = side.Rows();
    w.block.assign(static_cast<std::size_t>(w.Cells()), 0);
    w.gem.assign(static_cast<std::size_t>(w.Cells()), 0);
    for (int x = 0; x < w.width; ++x)
        for (int y = 0; y < w.height; ++y) {
            // The side is indexed column first, the arrays row by row: in a wall 5 wide,
            // side[2][1] lands at 1 * 5 + 2 = 7.
            const std::string& code = side[x][static_cast<std::size_t>(y)];
            const auto i = static_cast<std::size_t>(w.Index(x, y));
            w.block[i] = CellCode::IsBlock(code) ? 1 : 0;
            w.gem[i] = CellCode::IsGem(code) ? 1 : 0;
        }
    w.startX = side.spongePosition.x;
    w.startY = side.spongePosition.y;
    return w;
}

std::string Wall::Draw() const {
    std::string out;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const auto i = static_cast<std::size_t>(Index(x, y));
            const bool start = x == startX && y == startY;
            char c = block[i] ? '#' : gem[i] ? '*' : '.';
            // The start mark replaces the cell's own, so a gem there needs '$' to survive
            // FromText.
            if (start) c = gem[i] ? '$' : 'S';
            out += c;
        }
        out += '\n';
    }
    return out;
}

Wall Wall::FromText(const std::string& picture) {
    std::vector<std::string> lines;
    std::istringstream in(picture);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    Wall w;
    if (lines.empty()) return w;
    w.width = static_cast<int>(lines.front().size());
    w.height = static_cast<int>(lines.size());
    w.block.assign(static_cast<std::size_t>(w.Cells()), 0);
    w.gem.assign(static_cast<std::size_t>(w.Cells()), 0);
    for (int r = 0; r < w.height; ++r) {
        const std::string& line = lines[static_cast<std::size_t>(r)];
        if (static_cast<int>(line.size()) != w.width) return Wall{};
        const int y = w.height - 1 - r;
        for (int x = 0; x < w.width; ++x) {
            const auto i = static_cast<std::size_t>(w.Index(x, y));
            const char c = line[static_cast<std::size_t>(x)];
            w.block[i] = c == '#';
            w.gem[i] = c == '*' || c == '$';
            // The last start mark read wins; with none, the start stays at (0, 0).
            if (c == 'S' || c == '$') {
                w.startX = x;
                w.startY = y;
            }
        }
    }
    return w;
}

}  // namespace facadia::levels
