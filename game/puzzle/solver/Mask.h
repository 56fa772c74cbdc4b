#pragma once
// Sets of cells of a wall of at most kMaxCells cells as one 128-bit mask, bit i for cell i.

#include <cstdint>

namespace Building {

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

}  // namespace Building
