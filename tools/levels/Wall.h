#pragma once
// A wall reduced to what the solver needs: obstacles, gems and the start cell on a flat grid.
// Cell i is (i % width, i / width), so a row's cells are neighbouring bits of a mask.

#include "game/puzzle/LevelSide.h"

#include <cstdint>
#include <string>
#include <vector>

namespace facadia::levels {

__extension__ typedef unsigned __int128 Mask;

/// The largest wall the solver takes: the cells fill a 128-bit mask whose top bits hold the
/// sponge's position.
inline constexpr int kMaxCells = 120;

/// The mask of cell `i` alone.
inline constexpr Mask Bit(int i) { return static_cast<Mask>(1) << i; }
/// Cells in a mask.
inline int PopCount(Mask m) {
    return __builtin_popcountll(static_cast<std::uint64_t>(m)) + __builtin_popcountll(static_cast<std::uint64_t>(m >> 64));
}
/// The lowest cell of a non-empty mask.
inline int LowestBit(Mask m) {
    const auto lo = static_cast<std::uint64_t>(m);
    return lo ? __builtin_ctzll(lo) : 64 + __builtin_ctzll(static_cast<std::uint64_t>(m >> 64));
}

struct Wall {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> block;  // per cell: 1 for an obstacle
    std::vector<std::uint8_t> gem;    // per cell: 1 for a gem cell
    int startX = 0;
    int startY = 0;

    /// Cells of the grid, obstacles included.
    int Cells() const { return width * height; }
    /// The cell index of column x, row y.
    int Index(int x, int y) const { return y * width + x; }
    /// The cell index of the start cell.
    int Start() const { return Index(startX, startY); }
    /// Every paintable cell.
    Mask Paintable() const;

    /// The wall of a level side; the side must have passed the level checks.
    static Wall FromSide(const FacadiaEditor::Scripts::LevelSide& side);
    /// Rows drawn top to bottom: '#' obstacle, '*' gem, '.' plain, 'S' (or '$' on a gem) start.
    std::string Draw() const;
    /// Parses what Draw writes (for fixtures); an empty wall for bad text.
    static Wall FromText(const std::string& picture);
    bool operator==(const Wall&) const = default;
};

}  // namespace facadia::levels
