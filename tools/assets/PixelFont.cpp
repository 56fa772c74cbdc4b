/*
 * Turns text into one signed-distance shape built from a table of 5 by 7 bitmaps. Looking a
 * character up in that table serves both the membership test and the shape builder, while the
 * width in cells fixes the grid size, the centring and the height that fits a given width. The
 * builder marks the lit cells of the whole text in one grid and moves that grid into the returned
 * closure, so the shape does not depend on the caller's text staying alive. The table is constant
 * and there is no other shared state, so the functions can be called in any order.
 */
#include "PixelFont.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <vector>

namespace assets::font {

namespace {

// Rows run from top to bottom. Each string must hold kColumns characters, because Text indexes
// them without a length check. Letters are stored in upper case only, since Find raises its
// argument before comparing.
struct Glyph {
    char c;
    std::array<const char*, kRows> rows;
};

// clang-format off
constexpr Glyph kGlyphs[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ####", "#    ", "#    ", "#  ##", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"}},
    {'J', {"  ###", "    #", "    #", "    #", "#   #", "#   #", " ### "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#### ", "    #", "    #", " ### ", "    #", "    #", "#### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {" ### ", "#    ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "    #", " ### "}},
    {'+', {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
    {'?', {" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", "     ", "  #  "}},
    {',', {"     ", "     ", "     ", "     ", "     ", "  #  ", " #   "}},
    {':', {"     ", "  #  ", "     ", "     ", "     ", "  #  ", "     "}},
    {'/', {"    #", "    #", "   # ", "  #  ", " #   ", "#    ", "#    "}},
    {'_', {"     ", "     ", "     ", "     ", "     ", "     ", "#####"}},
    {'%', {"##  #", "##  #", "   # ", "  #  ", " #   ", "#  ##", "#  ##"}},
    {'\'', {"  #  ", "  #  ", "     ", "     ", "     ", "     ", "     "}},
    {' ', {"     ", "     ", "     ", "     ", "     ", "     ", "     "}},
};
// clang-format on

const Glyph* Find(char c) {
    // The cast to unsigned char matters: std::toupper has undefined behaviour for a negative char,
    // which any byte above 127 is where char is signed.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kGlyphs)
        if (g.c == upper) return &g;
    return nullptr;
}

}  // namespace

bool Has(char c) { return Find(c) != nullptr; }

int WidthInCells(std::string_view text) {
    // Each glyph takes five cells plus a gap, and the last gap is dropped: "AB" gives 2 * 6 - 1 =
    // 11. Without the empty case the formula would give -1 and a negative grid size in Text.
    return text.empty() ? 0 : static_cast<int>(text.size()) * (kColumns + 1) - 1;
}

Shape Text(std::string_view text, glm::vec2 centre, float height) {
    // Cells are square, so the height alone sets the scale: "AB" at height 70 has cells of 10
    // pixels and is 110 wide.
    const float cell = height / kRows;
    const int columns = WidthInCells(text);
    const float width = static_cast<float>(columns) * cell;
    const glm::vec2 origin = centre - glm::vec2(width, height) * 0.5f;
    // One grid of lit cells for the whole text; a point looks only at the cells around it.
    std::vector<char> lit(static_cast<std::size_t>(columns * kRows), 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph* g = Find(text[i]);
        // The index still advances past an unknown character, so it keeps its place as a blank and
        // the width stays as WidthInCells counted it.
        if (!g) continue;
        // The grid is stored row by row across the whole text. In "AB" the left cell of B in row 2
        // lands at 2 * 11 + 1 * 6 + 0 = 28.
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x)
                if (g->rows[static_cast<std::size_t>(y)][x] == '#')
                    lit[static_cast<std::size_t>(y * columns + static_cast<int>(i) * (kColumns + 1) + x)] = 1;
    }
    // Lit cells are joined into round-ended strokes: to the lit neighbour at the right, above,
    // and diagonally where no straight path joins the two.
    const float radius = cell * 0.42f;
    // A cell outside this window has its centre at least 2.5 cells away, so its dot of radius 0.42
    // ends at least 2.08 cells off, beyond the cap of 2 that the search starts from.
    constexpr int kReach = 2;
    return {[lit = std::move(lit), columns, origin, radius, cell](glm::vec2 p) {
                // Cells off the grid count as unlit, so the loops and neighbour tests below can
                // run past the edges of the text without clipping.
                auto on = [&](int x, int y) {
                    return x >= 0 && y >= 0 && x < columns && y < kRows && lit[static_cast<std::size_t>(y * columns + x)];
                };
                // Distance to the stretch from a to b: the projection is clamped to its ends. The
                // two ends must differ, which holds here because they are one cell apart along at
                // least one axis.
                auto segment = [&](glm::vec2 a, glm::vec2 b) {
                    const glm::vec2 pa = p - a, ba = b - a;
                    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
                    return glm::length(pa - ba * h);
                };
                // From here on the position is counted in cells. Rounding goes down rather than
                // toward zero, so a point just left of the text, at -0.3, belongs to column -1 and
                // not to column 0.
                const glm::vec2 local = (p - origin) / cell;
                const int cx = static_cast<int>(std::floor(local.x)), cy = static_cast<int>(std::floor(local.y));
                float best = cell * kReach;
                for (int y = cy - kReach; y <= cy + kReach; ++y)
                    for (int x = cx - kReach; x <= cx + kReach; ++x) {
                        if (!on(x, y)) continue;
                        const glm::vec2 c = origin + (glm::vec2(x, y) + 0.5f) * cell;
                        float d = glm::length(p - c);
                        // Only the right-hand neighbour and those in the next row are tried. The
                        // strokes to the other neighbours are drawn when the loop reaches those
                        // cells.
                        if (on(x + 1, y)) d = std::min(d, segment(c, c + glm::vec2(cell, 0)));
                        if (on(x, y + 1)) d = std::min(d, segment(c, c + glm::vec2(0, cell)));
                        // In V the left arm steps from column 0 to column 1 between rows 4 and 5,
                        // with neither corner cell lit, so it gets a diagonal. Where a corner is
                        // lit, the two straight strokes already join the cells and a diagonal
                        // would fill the angle between them.
                        if (on(x + 1, y + 1) && !on(x + 1, y) && !on(x, y + 1))
                            d = std::min(d, segment(c, c + glm::vec2(cell, cell)));
                        if (on(x - 1, y + 1) && !on(x - 1, y) && !on(x, y + 1))
                            d = std::min(d, segment(c, c + glm::vec2(-cell, cell)));
                        // Taking the radius off turns the centre line into a stroke 0.84 of a cell
                        // wide, 8.4 pixels at height 70.
                        best = std::min(best, d - radius);
                    }
                return best;
            },
            origin - cell, origin + glm::vec2(width, height) + cell};
}

float FitHeight(std::string_view text, float maxWidth, float maxHeight) {
    const int cells = WidthInCells(text);
    // Empty text fits at any height, and returning here avoids dividing by zero.
    if (cells == 0) return maxHeight;
    // "AB" is 11 cells wide, so 55 pixels allow cells of 5 and a height of 35.
    return std::min(maxHeight, maxWidth / static_cast<float>(cells) * kRows);
}

}  // namespace assets::font
