#pragma once
// The fewest slides that paint one wall, as the letters U, D, L and R.

#include "game/puzzle/LevelSide.h"

#include <optional>
#include <string>

namespace facadia::app {

struct WallSolver {
    /// The slides that paint every paintable cell of `side`, or nothing (with `why`) when the
    /// solver cannot do it.
    static std::optional<std::string> Solve(const FacadiaEditor::Scripts::LevelSide& side, std::string& why);
};

}  // namespace facadia::app
