/*
 * Pins down the data model of a level: wall grids, the classification of cell codes and the JSON
 * form. SetSides derives four blank walls from width, depth and height, and the tests then change
 * cells through the column indexer. The JSON tests write a level, inspect its keys and read it
 * back through LevelAsset::Read. A last test reads the separate Building::Level form with
 * engine::FromJson.
 */
#include "game/puzzle/CellCode.h"
#include "game/puzzle/FacadiaLevel.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/LevelAsset.h"

#include "engine/json/JsonUtility.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace FacadiaEditor::Scripts;

// A column count of zero or below gives an empty wall instead of failing. The start cell (-1, -1)
// means unset and has to be filled in before a level passes the level check.
TEST(LevelSide, BlankWallHasWallCodesAndNoStartCell) {
    const LevelSide side(3, 2);
    ASSERT_EQ(side.data.size(), 3u);
    for (const LevelCol& col : side.data) EXPECT_EQ(col.rows, (std::vector<std::string>{"wall", "wall"}));
    EXPECT_EQ(side.spongePosition, glm::ivec2(-1, -1));
    EXPECT_TRUE(LevelSide(0, 4).data.empty());
    EXPECT_TRUE(LevelSide(-2, 4).data.empty());
    EXPECT_TRUE(LevelCol{}.rows.empty());
}

// The indexer returns a reference, so the write through side[1][2] lands in data. With 2 columns,
// both 2 and -1 throw instead of reading outside the vector.
TEST(LevelSide, IndexerGivesColumnRowsAndRefusesOutsideColumns) {
    LevelSide side(2, 3);
    side[1][2] = "gem";
    EXPECT_EQ(side.data[1].rows[2], "gem");
    EXPECT_THROW(side[2], std::out_of_range);
    EXPECT_THROW(side[-1], std::out_of_range);
}

TEST(FacadiaLevel, SetSidesMakesFourBlankWallsAroundTheFootprint) {
    FacadiaLevel level;
    level.width = 5;
    level.depth = 3;
    level.height = 4;
    // Seven sides beforehand show that SetSides replaces the list and does not append to it.
    level.sides.resize(7);
    level.SetSides();
    ASSERT_EQ(level.sides.size(), 4u);
    // Even walls take the width and odd walls the depth, which keeps opposite walls equally wide.
    const int columns[] = {5, 3, 5, 3};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(level.sides[static_cast<std::size_t>(k)].Columns(), columns[k]) << "wall " << k;
        EXPECT_EQ(level.sides[static_cast<std::size_t>(k)].Rows(), 4) << "wall " << k;
    }
}

// The obstacle test comes before the gem test, so "gemblock", which contains both words, is an
// obstacle. Matching is by exact case, which leaves "Block" and "GEM" plain.
TEST(CellCode, ClassifiesBySubstringInOrderAndCaseSensitively) {
    struct Case {
        const char* code;
        CellKind kind;
    } cases[] = {
        {"blockBrick", CellKind::Obstacle}, {"gemblock", CellKind::Obstacle}, {"myblock2", CellKind::Obstacle},
        {"gem", CellKind::Gem},             {"redgem", CellKind::Gem},        {"wall", CellKind::Plain},
        {"window", CellKind::Plain},        {"", CellKind::Plain},            {"Block", CellKind::Plain},
        {"GEM", CellKind::Plain},
    };
    for (const Case& c : cases) EXPECT_EQ(CellCode::Classify(c.code), c.kind) << '"' << c.code << '"';
    EXPECT_EQ(CellCode::BlockModelPath("blockBrick"), "Prefab/Blocks/blockBrick/blockBrick");
}

TEST(FacadiaLevel, JsonKeysAreTheFieldNamesAndReadBack) {
    FacadiaLevel level;
    level.width = 2;
    level.depth = 1;
    level.height = 2;
    level.SetSides();
    for (LevelSide& side : level.sides) side.spongePosition = {0, 1};
    level.sides[0][1][0] = "blockAC";
    level.roof = "Prefab/Roofs/roofDome/roofDome";
    level.type = BuildingType::Epic;
    level.itsChallenging = true;
    level.requireAd = true;
    level.totalAllowedMovements = 9;

    const engine::Json tree = engine::ToJsonTree(level);
    std::vector<std::string> keys;
    for (auto it = tree.begin(); it != tree.end(); ++it) keys.push_back(it.key());
    // The keys must keep the order shown, not an alphabetical one, which would put depth first.
    EXPECT_EQ(keys, (std::vector<std::string>{"width", "depth", "height", "sides", "roof", "type", "isCreated",
                                              "itsChallenging", "requireAd", "totalAllowedMovements"}));
    // The building type is stored as its number, so renumbering BuildingType would change the
    // meaning of saved levels.
    EXPECT_EQ(tree["type"], 2);
    EXPECT_EQ(engine::DumpJson(tree["sides"][0]["spongePosition"]), R"({"x":0,"y":1})");
    EXPECT_EQ(engine::DumpJson(tree["sides"][0]["data"][1]), R"({"rows":["blockAC","wall"]})");

    std::string error;
    const std::optional<FacadiaLevel> back = LevelAsset::Read(engine::ToJson(level), &error);
    ASSERT_TRUE(back) << error;
    // Comparing the two texts covers every written field without needing an equality operator on
    // the level types.
    EXPECT_EQ(engine::ToJson(*back), engine::ToJson(level));
}

TEST(Level, OlderFormReadsItsFields) {
    Building::Level level;
    // Keys absent from the text do not make reading fail: side1 is not given and stays empty.
    ASSERT_TRUE(engine::FromJson(R"({"id":3,"model":"m","side0":[["wall","gem"]],"roof":"r"})", level));
    EXPECT_EQ(level.id, 3);
    EXPECT_EQ(level.side0, (std::vector<std::vector<std::string>>{{"wall", "gem"}}));
    EXPECT_TRUE(level.side1.empty());
    EXPECT_EQ(level.roof, "r");
}
