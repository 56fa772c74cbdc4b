/*
 * Runs level texts through LevelAsset::Parse and checks the returned level together with what
 * LogCapture recorded. Broken levels are made by changing one thing in SmallBuilding and
 * serialising it again, so reading and rule checking are exercised together. LevelAsset::Check is
 * also called directly where one level has more problems than Parse logs. Malformed texts cover
 * the stage before that, where JSON or field types already fail.
 */
#include "game/puzzle/LevelAsset.h"

#include "engine/json/JsonUtility.h"
#include "engine/log/Log.h"

#include "support/LevelFixtures.h"

#include <gtest/gtest.h>

#include <functional>

using namespace FacadiaEditor::Scripts;

namespace {

using facadia::test::SmallBuilding;

}  // namespace

TEST(LevelAsset, AGoodLevelLoadsWithoutErrors) {
    engine::LogCapture log;
    const std::optional<FacadiaLevel> level = LevelAsset::Parse(engine::ToJson(SmallBuilding()), "Levels_0/0001");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->sides[0][2][1], "blockBrick");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// The log must hold exactly one error even when a change breaks several rules. Covering wall 3
// with obstacles gives two problems in Check, for example, but Parse logs just the first.
TEST(LevelAsset, BrokenLevelsAreRefusedWithOneLineNamingFileWallAndRule) {
    struct Case {
        const char* name;
        std::function<void(FacadiaLevel&)> breakIt;
        const char* line;
    };
    const Case cases[] = {
        {"three walls", [](FacadiaLevel& l) { l.sides.pop_back(); }, "L/0001: has 3 walls, expected 4"},
        {"five walls", [](FacadiaLevel& l) { l.sides.push_back(l.sides[0]); }, "L/0001: has 5 walls, expected 4"},
        {"opposite width", [](FacadiaLevel& l) { l.sides[2].data.pop_back(); },
         "L/0001: wall 2: has 2 columns but wall 0 has 3 (opposite walls must be equally wide)"},
        {"opposite depth", [](FacadiaLevel& l) { l.sides[3].data.push_back(l.sides[3].data[0]); },
         "L/0001: wall 3: has 3 columns but wall 1 has 2 (opposite walls must be equally wide)"},
        {"rows", [](FacadiaLevel& l) {
             // The new wall keeps 2 columns, so it still matches wall 3 and only its height of 3
             // against 2 is wrong. A fresh LevelSide has start cell (-1, -1), which would break a
             // second rule, hence the explicit (0, 0).
             l.sides[1] = LevelSide(2, 3);
             l.sides[1].spongePosition = {0, 0};
         },
         "L/0001: wall 1: has 3 rows but wall 0 has 2 (all walls must be equally high)"},
        {"ragged column", [](FacadiaLevel& l) { l.sides[0][1].push_back("wall"); },
         "L/0001: wall 0: column 1 has 3 rows, expected 2 like column 0"},
        {"no columns", [](FacadiaLevel& l) { l.sides[1].data.clear(); }, "L/0001: wall 1: has no columns"},
        {"start outside", [](FacadiaLevel& l) { l.sides[2].spongePosition = {3, 0}; },
         "L/0001: wall 2: start cell (3, 0) is outside its 3 x 2 grid"},
        {"start unset", [](FacadiaLevel& l) { l.sides[1].spongePosition = {-1, -1}; },
         "L/0001: wall 1: start cell (-1, -1) is outside its 2 x 2 grid"},
        {"start on obstacle", [](FacadiaLevel& l) { l.sides[0].spongePosition = {2, 1}; },
         "L/0001: wall 0: start cell (2, 1) is on obstacle \"blockBrick\""},
        {"nothing to paint",
         [](FacadiaLevel& l) {
             // The obstacles also cover the start cell at (0, 0), and that problem comes first.
             // The missing paintable cell is therefore never the logged line here.
             for (LevelCol& c : l.sides[3].data)
                 for (std::string& code : c.rows) code = "blockAC";
         },
         "L/0001: wall 3: start cell (0, 0) is on obstacle \"blockAC\""},
        {"bad type", [](FacadiaLevel& l) { l.type = static_cast<BuildingType>(7); },
         "L/0001: type 7 is not a building type (0 Normal, 1 Rare, 2 Epic)"},
    };
    for (const Case& c : cases) {
        FacadiaLevel level = SmallBuilding();
        c.breakIt(level);
        engine::LogCapture log;
        EXPECT_FALSE(LevelAsset::Parse(engine::ToJson(level), "L/0001")) << c.name;
        // This has to be an ASSERT, because back() on an empty list of lines is undefined.
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1) << c.name;
        EXPECT_EQ(log.Lines().back().text, c.line) << c.name;
    }
}

TEST(LevelAsset, AWallOfObstaclesAloneIsReportedAsHavingNoPaintableCell) {
    FacadiaLevel level = SmallBuilding();
    for (LevelCol& c : level.sides[3].data)
        for (std::string& code : c.rows) code = "blockAC";
    const std::vector<LevelProblem> problems = LevelAsset::Check(level);
    // problems[0] is the start cell standing on an obstacle, and problems[1] is the rule under
    // test. The size is asserted first because index 1 is read next.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(LevelAsset::Describe("L/0001", problems[1]), "L/0001: wall 3: has no paintable cell");
}

// The cases move from text that does not parse, through wrong field types reported with their
// path, to a readable object. {"width": 3} has no type error, but it leaves sides empty and so
// fails the wall count.
TEST(LevelAsset, TextThatIsNoLevelIsRefusedWithTheReason) {
    struct Case {
        const char* text;
        const char* starts;
    } cases[] = {
        {"{\"width\": 3,", "L/0002: not valid JSON: "},
        {"", "L/0002: not valid JSON: "},
        {"[1, 2]", "L/0002: not a level: the document is not a JSON object"},
        {R"({"width": "three"})", "L/0002: width: expected an integer, got a string"},
        {R"({"sides": [{"data": [{"rows": [7]}]}]})", "L/0002: sides[0].data[0].rows[0]: expected a string, got a number"},
        {R"({"sides": [{"spongePosition": {"x": 1.5}}]})", "L/0002: sides[0].spongePosition.x: expected an integer"},
        {R"({"width": 3})", "L/0002: has 0 walls, expected 4"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        EXPECT_FALSE(LevelAsset::Parse(c.text, "L/0002")) << c.text;
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1) << c.text;
        // rfind with position 0 can match only at the start, so this is a prefix test. The
        // parser's own wording after the prefix may vary.
        EXPECT_EQ(log.Lines().back().text.rfind(c.starts, 0), 0u) << log.Lines().back().text;
    }
}
