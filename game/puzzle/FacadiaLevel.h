#pragma once
// A level: one building of four walls, its roof, its rarity and, for challenging levels, the move
// budget. Level files store these fields by name (see LevelAsset for reading them).

#include "game/puzzle/BuildingType.h"
#include "game/puzzle/LevelSide.h"

#include "engine/json/JsonFields.h"

#include <string>
#include <vector>

namespace FacadiaEditor::Scripts {

struct FacadiaLevel {
    /// Columns of walls 0 and 2 when the level was authored (play reads the grids instead).
    int width = 0;
    /// Columns of walls 1 and 3 when the level was authored.
    int depth = 0;
    /// Rows of every wall when the level was authored.
    int height = 0;
    /// The four walls in the order the building turns to show them.
    std::vector<LevelSide> sides;
    /// Resource path of a ready-made roof; empty for the standard roof built from parts.
    std::string roof;
    BuildingType type = BuildingType::Normal;
    bool isCreated = false;
    /// Authoring mark only: play tells a challenging level by the folder it came from.
    bool itsChallenging = false;
    /// Challenging levels: a rewarded video is watched before the level starts.
    bool requireAd = false;
    /// Challenging levels: slides allowed for the whole building.
    int totalAllowedMovements = 0;

    /// Replaces `sides` with four blank walls: width, depth, width, depth columns of `height` rows.
    void SetSides();

    static constexpr auto JsonFields() {
        using L = FacadiaLevel;
        return engine::JsonFieldList(
            engine::JsonField("width", &L::width), engine::JsonField("depth", &L::depth),
            engine::JsonField("height", &L::height), engine::JsonField("sides", &L::sides),
            engine::JsonField("roof", &L::roof), engine::JsonField("type", &L::type),
            engine::JsonField("isCreated", &L::isCreated), engine::JsonField("itsChallenging", &L::itsChallenging),
            engine::JsonField("requireAd", &L::requireAd),
            engine::JsonField("totalAllowedMovements", &L::totalAllowedMovements));
    }
};

}  // namespace FacadiaEditor::Scripts
