/*
 * Turns the JSON text of a level into a FacadiaLevel that keeps the structural rules, or into
 * nothing. Parse is the whole path: Read fills the struct from the text, Check collects the broken
 * rules, and Describe words the first of them for the log. Check works from the outside in, the
 * wall count first, then each wall's shape, then widths, heights and cells, and a later test runs
 * only where the earlier ones have made its indexing valid. Nothing is kept between calls.
 */
#include "game/puzzle/LevelAsset.h"

#include "game/puzzle/CellCode.h"

#include "engine/json/JsonCodec.h"
#include "engine/log/Log.h"

#include <fmt/format.h>

namespace FacadiaEditor::Scripts {

namespace {

// Structural rules of one wall on its own; false when its grid cannot be indexed safely.
bool CheckShape(const LevelSide& side, int k, std::vector<LevelProblem>& out) {
    // Must come before the height is read, because front() on an empty vector is undefined.
    if (side.data.empty()) {
        out.push_back({k, "has no columns"});
        return false;
    }
    const std::size_t rows = side.data.front().rows.size();
    if (rows == 0) {
        out.push_back({k, "has no rows"});
        return false;
    }
    // Column 0 sets the height and the loop goes on after a mismatch, so each odd column is
    // reported: columns of 5, 4 and 3 rows give one problem for column 1 and one for column 2.
    bool ok = true;
    for (std::size_t x = 1; x < side.data.size(); ++x) {
        if (side.data[x].rows.size() != rows) {
            out.push_back({k, fmt::format("column {} has {} rows, expected {} like column 0", x,
                                          side.data[x].rows.size(), rows)});
            ok = false;
        }
    }
    return ok;
}

// Needs a wall that passed CheckShape: Rows() measures column 0 only, so the bounds test below
// covers the other columns only when all are equally long.
void CheckCells(const LevelSide& side, int k, std::vector<LevelProblem>& out) {
    const int w = side.Columns();
    const int h = side.Rows();
    const glm::ivec2 s = side.spongePosition;
    // Tested before the cell is indexed. On a 5 x 6 grid (4, 5) is the last cell accepted and (5,
    // 0) is refused, as is the (-1, -1) of a wall whose start was not set.
    if (s.x < 0 || s.y < 0 || s.x >= w || s.y >= h) {
        out.push_back({k, fmt::format("start cell ({}, {}) is outside its {} x {} grid", s.x, s.y, w, h)});
    } else {
        const std::string& code = side.data[static_cast<std::size_t>(s.x)].rows[static_cast<std::size_t>(s.y)];
        if (CellCode::IsBlock(code))
            out.push_back({k, fmt::format("start cell ({}, {}) is on obstacle \"{}\"", s.x, s.y, code)});
    }
    // One paintable cell settles the question and leaves the function, so the problem below is
    // reached only after the whole grid has been searched in vain.
    for (const LevelCol& col : side.data)
        for (const std::string& code : col.rows)
            if (CellCode::IsPaintable(code)) return;
    out.push_back({k, "has no paintable cell"});
}

}  // namespace

// Problems come out grouped by rule, with walls ascending inside each group, so a bad shape on
// wall 3 is listed before a bad start cell on wall 0. Parse logs the front entry, which makes this
// order decide what is reported.
std::vector<LevelProblem> LevelAsset::Check(const FacadiaLevel& level) {
    std::vector<LevelProblem> out;
    const int type = static_cast<int>(level.type);
    if (type < 0 || type > static_cast<int>(BuildingType::Epic))
        out.push_back({-1, fmt::format("type {} is not a building type (0 Normal, 1 Rare, 2 Epic)", type)});
    // Stops here because everything below indexes exactly kWallCount walls; with fewer, it would
    // read past the end.
    if (level.sides.size() != static_cast<std::size_t>(kWallCount)) {
        out.push_back({-1, fmt::format("has {} walls, expected {}", level.sides.size(), kWallCount)});
        return out;
    }
    // Every wall is shape-checked before any two are compared. A wall marked false is left out of
    // the later tests, which would otherwise measure it by a first column it may not have.
    bool shaped[kWallCount];
    for (int k = 0; k < kWallCount; ++k) shaped[k] = CheckShape(level.sides[static_cast<std::size_t>(k)], k, out);

    // Walls 0 and 2 face each other across the building's width, 1 and 3 across its depth.
    const auto& s = level.sides;
    // k = 2 is paired with wall 0 and k = 3 with wall 1, and the mismatch is booked on the later
    // wall: 8 columns on wall 0 and 7 on wall 2 give a problem for wall 2.
    for (int k = 2; k < kWallCount; ++k) {
        const int twin = k - 2;
        if (shaped[k] && shaped[twin] && s[static_cast<std::size_t>(k)].Columns() != s[static_cast<std::size_t>(twin)].Columns())
            out.push_back({k, fmt::format("has {} columns but wall {} has {} (opposite walls must be equally wide)",
                                          s[static_cast<std::size_t>(k)].Columns(), twin,
                                          s[static_cast<std::size_t>(twin)].Columns())});
    }
    // Wall 0 is the yardstick for height, so when its own shape is broken no heights are compared.
    for (int k = 1; k < kWallCount; ++k) {
        if (shaped[k] && shaped[0] && s[static_cast<std::size_t>(k)].Rows() != s[0].Rows())
            out.push_back({k, fmt::format("has {} rows but wall 0 has {} (all walls must be equally high)",
                                          s[static_cast<std::size_t>(k)].Rows(), s[0].Rows())});
    }
    for (int k = 0; k < kWallCount; ++k)
        if (shaped[k]) CheckCells(s[static_cast<std::size_t>(k)], k, out);
    return out;
}

std::string LevelAsset::Describe(std::string_view source, const LevelProblem& problem) {
    if (problem.wall < 0) return fmt::format("{}: {}", source, problem.rule);
    return fmt::format("{}: wall {}: {}", source, problem.wall, problem.rule);
}

std::optional<FacadiaLevel> LevelAsset::Read(std::string_view text, std::string* error) {
    engine::Json tree;
    if (engine::JsonResult parsed = engine::ParseJson(text, tree); !parsed) {
        if (error) *error = "not valid JSON: " + parsed.error;
        return std::nullopt;
    }
    // Text such as [1, 2] parses as valid JSON, but a level's fields can only be read from an
    // object.
    if (!tree.is_object()) {
        if (error) *error = "not a level: the document is not a JSON object";
        return std::nullopt;
    }
    FacadiaLevel level;
    engine::JsonReadPath path;
    // The field reader reports a bad field by throwing. Catching it here keeps failure to one form
    // for callers, an empty result plus the error text, and drops the half-filled level.
    try {
        engine::json_detail::Read(tree, level, path);
    } catch (const engine::JsonFieldError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    return level;
}

std::optional<FacadiaLevel> LevelAsset::Parse(std::string_view text, std::string_view source) {
    std::string error;
    std::optional<FacadiaLevel> level = Read(text, &error);
    if (!level) {
        engine::Log::Error("{}: {}", source, error);
        return std::nullopt;
    }
    const std::vector<LevelProblem> problems = Check(*level);
    if (!problems.empty()) {
        // The first problem is the one to fix first; the level tool lists them all.
        engine::Log::Error("{}", Describe(source, problems.front()));
        return std::nullopt;
    }
    return level;
}

}  // namespace FacadiaEditor::Scripts
