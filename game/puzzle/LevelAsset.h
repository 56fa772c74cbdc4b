#pragma once
// Reading a level file and checking the rules play relies on: four walls, walls 0 and 2 of one
// width, walls 1 and 3 of one depth, every wall of the same rows, every column as long as the
// first, a start cell inside the grid on a paintable cell, and at least one paintable cell.
// A file that breaks any of them is refused whole: play never sees a level it cannot handle.

#include "game/puzzle/FacadiaLevel.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace FacadiaEditor::Scripts {

/// One broken rule: the wall it concerns (-1 for the level as a whole) and what is wrong.
struct LevelProblem {
    int wall = -1;
    std::string rule;
};

class LevelAsset {
public:
    static constexpr int kWallCount = 4;

    /// Every rule `level` breaks, walls in order; empty when play can use it.
    static std::vector<LevelProblem> Check(const FacadiaLevel& level);
    /// "<source>: wall <k>: <rule>", or "<source>: <rule>" for the level as a whole.
    static std::string Describe(std::string_view source, const LevelProblem& problem);
    /// Reads a level from JSON text without judging it; on failure `error` says why.
    static std::optional<FacadiaLevel> Read(std::string_view text, std::string* error = nullptr);
    /// Reads and checks a level; a file that cannot be used logs one error line naming `source`,
    /// the wall and the rule, and gives nothing.
    static std::optional<FacadiaLevel> Parse(std::string_view text, std::string_view source);
};

}  // namespace FacadiaEditor::Scripts
