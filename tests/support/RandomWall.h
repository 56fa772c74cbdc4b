#pragma once
// Random walls for the solver's tests and benchmarks: the same walls for the same generator state.

#include "tools/levels/Generator.h"
#include "tools/levels/Wall.h"

namespace facadia::test {

/// A `width` x `height` wall with `obstacles` blocks and a start cell on a free cell.
inline levels::Wall RandomWall(levels::Rng& rng, int width, int height, int obstacles) {
    levels::Wall w;
    w.width = width;
    w.height = height;
    w.block.assign(static_cast<std::size_t>(width * height), 0);
    w.gem.assign(static_cast<std::size_t>(width * height), 0);
    for (int placed = 0; placed < obstacles;) {
        const auto i = static_cast<std::size_t>(rng.Below(width * height));
        if (!w.block[i]) w.block[i] = 1, ++placed;
    }
    int s;
    do s = rng.Below(width * height);
    while (w.block[static_cast<std::size_t>(s)]);
    w.startX = s % width;
    w.startY = s / width;
    return w;
}

}  // namespace facadia::test
