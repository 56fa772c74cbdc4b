/*
 * Turns stored tables of wall slide counts into a building's par. LevelPars::Of finds the folder's
 * table through the resources, refuses it if Fault objects, then looks up the level and lets Par
 * add its walls. Read applies the same Fault check to plain text, and Format writes a table back
 * out.
 */
#include "game/puzzle/LevelPar.h"

#include "game/puzzle/LevelLookup.h"

#include "engine/json/JsonUtility.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <algorithm>

namespace FacadiaEditor::Scripts {

std::optional<int> LevelPar::Par() const {
    // Without this an entry with no walls would sum to a par of 0.
    if (walls.empty()) return std::nullopt;
    int sum = 0;
    for (const WallPar& wall : walls) {
        // Proven walls of 5, 7, 6 and 4 slides give 22; one unproven wall among them gives
        // nothing, as the sum would only be a bound.
        if (!wall.proven) return std::nullopt;
        sum += wall.slides;
    }
    return sum;
}

// The first match wins if a number appears twice. The pointer leads into levels, so it lasts only
// while that vector is unchanged.
const LevelPar* ParTable::Find(int number) const {
    const auto it = std::find_if(levels.begin(), levels.end(), [number](const LevelPar& p) { return p.level == number; });
    return it == levels.end() ? nullptr : &*it;
}

std::string LevelPars::TablePath(std::string_view levelFolder) {
    if (!levelFolder.empty() && levelFolder.back() == '/') levelFolder.remove_suffix(1);
    return std::string(kFolder) + std::string(levelFolder);
}

namespace {

// What a table read as JSON must also hold; empty when it does.
std::string Fault(const ParTable& table) {
    for (const LevelPar& level : table.levels)
        for (const WallPar& wall : level.walls)
            if (wall.slides < 0) return "level " + std::to_string(level.level) + ": a wall's slides are negative";
    return {};
}

}  // namespace

std::optional<ParTable> LevelPars::Read(std::string_view text, std::string* error) {
    ParTable table;
    const engine::JsonResult read = engine::ApplyJson(text, table, "par table");
    if (!read) {
        if (error) *error = read.error;
        return std::nullopt;
    }
    if (std::string fault = Fault(table); !fault.empty()) {
        if (error) *error = std::move(fault);
        return std::nullopt;
    }
    return table;
}

std::string LevelPars::Format(const ParTable& table) {
    std::string out = "{\n  \"levels\": [\n";
    // The last entry gets no comma, since JSON forbids a trailing one.
    for (std::size_t i = 0; i < table.levels.size(); ++i)
        out += "    " + engine::ToJson(table.levels[i]) + (i + 1 < table.levels.size() ? ",\n" : "\n");
    out += "  ]\n}\n";
    return out;
}

std::optional<int> LevelPars::Of(int number, bool challenging, int levelGroup) {
    const std::string path = TablePath(LevelLookup::Folder(challenging, levelGroup));
    // Asked first so that a folder without a table gives no par quietly, without a failed load.
    if (!engine::Resources::Exists<ParTable>(path)) return std::nullopt;
    // Read once and kept with the resources: every level's start asks, and a table holds its
    // whole folder (the loader has logged a table that is not one).
    const auto table = engine::Resources::Load<ParTable>(path);
    if (!table) return std::nullopt;
    // A table from the resources does not pass through Read here, so its slide counts are checked
    // at this point.
    if (const std::string fault = Fault(*table); !fault.empty()) {
        engine::Log::Error("{}: {}", path, fault);
        return std::nullopt;
    }
    const LevelPar* level = table->Find(number);
    return level ? level->Par() : std::nullopt;
}

}  // namespace FacadiaEditor::Scripts
