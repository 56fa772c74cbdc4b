#pragma once
// The fewest slides of every shipped level, as the level tool worked them out: one table per level
// folder ("Pars/Levels_0" for "Levels_0/"), so that the win panel can set the player's slides
// beside the best possible without solving walls on the phone. A wall whose minimum the tool could
// not prove within its budget carries the slides of the best line it found, marked as a bound; a
// building with such a wall has no par.

#include "engine/json/JsonFields.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace FacadiaEditor::Scripts {

struct WallPar {
    /// Fewest slides that paint the wall, or the best line found when not proven.
    int slides = 0;
    /// True when no shorter line exists.
    bool proven = false;

    bool operator==(const WallPar&) const = default;

    static constexpr auto JsonFields() {
        return engine::JsonFieldList(engine::JsonField("slides", &WallPar::slides), engine::JsonField("proven", &WallPar::proven));
    }
};

struct LevelPar {
    int level = 0;
    /// Walls 0 to 3.
    std::vector<WallPar> walls;

    /// The building's fewest slides, when every wall's is proven.
    std::optional<int> Par() const;

    static constexpr auto JsonFields() {
        return engine::JsonFieldList(engine::JsonField("level", &LevelPar::level), engine::JsonField("walls", &LevelPar::walls));
    }
};

struct ParTable {
    /// In level order.
    std::vector<LevelPar> levels;

    /// The entry of level `number`, if any.
    const LevelPar* Find(int number) const;

    static constexpr auto JsonFields() { return engine::JsonFieldList(engine::JsonField("levels", &ParTable::levels)); }
};

class LevelPars {
public:
    static constexpr std::string_view kFolder = "Pars/";

    /// The table's resource path for a level folder: "Levels_0/" gives "Pars/Levels_0".
    static std::string TablePath(std::string_view levelFolder);
    /// Reads a table; nothing (and `error` says why) for text that is not one.
    static std::optional<ParTable> Read(std::string_view text, std::string* error = nullptr);
    /// The table as text, one level to a line, so that a change reads well in a diff.
    static std::string Format(const ParTable& table);
    /// The par of a level of the game's resources; nothing without a table, an entry or a proof.
    static std::optional<int> Of(int number, bool challenging, int levelGroup);
};

}  // namespace FacadiaEditor::Scripts
