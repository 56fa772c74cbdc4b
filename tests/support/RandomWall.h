#pragma once
// Random walls for the solver's tests and benchmarks: the same walls for the same generator state.

#include "game/puzzle/Wall.h"
#include "tools/levels/Generator.h"

namespace facadia::test {

/// A `width` x `height` wall with `obstacles` blocks and a start cell on a free cell.
inline Building::Wall RandomWall(levels::Rng& rng, int width, int height, int obstacles) {
    Building::Wall w(width, height);
    for (int placed = 0; placed < obstacles;) {
        const int i = rng.Below(width * height);
        if (!w.IsBlockAt(i)) w.SetBlock(i % width, i / width, true), ++placed;
    }
    int s;
    do s = rng.Below(width * height);
    while (w.IsBlockAt(s));
    w.SetStart({s % width, s / width});
    return w;
}

}  // namespace facadia::test
