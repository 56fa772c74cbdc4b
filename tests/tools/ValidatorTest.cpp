/*
 * Builds a throwaway resource root on disk for each test, fills it with good and broken level
 * files, runs the validator over it and compares the report. The error lines are mostly matched in
 * full and in order, so both the wording and the sorting of the messages are part of what is
 * tested. A valid building is the starting point, and each case changes just what should trigger
 * its rule.
 */
#include "tools/levels/LevelWriter.h"
#include "tools/levels/Validator.h"

#include "support/LevelFixtures.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <fmt/format.h>

#include <fstream>
#include <unistd.h>

using namespace facadia::levels;
using namespace FacadiaEditor::Scripts;
namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using facadia::test::SmallBuilding;

// Gives each test its own directory, named after the process and the test, so that tests running
// side by side do not touch each other's files.
class ValidatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("facadia-validator-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a directory left by a run that was cut short could
        // otherwise mix its files into this one.
        fs::remove_all(root);
        // These are the only two models in the root. A level that names any other block or roof
        // must therefore be reported.
        Touch("Prefab/Blocks/blockBrick/blockBrick.prefab.json");
        Touch("Prefab/Roofs/roofDome/roofDome.prefab.json");
    }
    void TearDown() override { fs::remove_all(root); }

    void Touch(const std::string& rel, const std::string& text = "{}") {
        // The folders are made first because opening a stream does not create them. The stream is
        // a temporary, so the file is closed and complete when the statement ends.
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    // The assertion only leaves Put, not the test that called it, so the test carries on after a
    // failed write.
    void Put(const std::string& rel, const FacadiaLevel& level) { ASSERT_TRUE(LevelWriter::Write(root / rel, level)); }
    void PutFolder(const std::string& folder, int count) {
        for (int n = 1; n <= count; ++n) Put(folder + "/" + fmt::format("{:04}", n) + ".json", SmallBuilding());
    }
    // Two jobs are used on purpose of the ordered comparisons: the lines must come out in the same
    // order even when levels are checked in parallel.
    std::vector<std::string> Errors(const std::vector<fs::path>& paths) {
        ValidateOptions options;
        options.jobs = 2;
        return Validator::Run(paths, options).AllErrors();
    }
    std::string P(const std::string& rel) const { return (root / rel).string(); }

    fs::path root;
};

}  // namespace

TEST_F(ValidatorTest, AGoodResourceRootPassesAndReportsSolutions) {
    PutFolder("Levels_0", 4);
    FacadiaLevel challenging = SmallBuilding();
    challenging.totalAllowedMovements = 40;
    challenging.roof = "Prefab/Roofs/roofDome/roofDome";
    Put("ChallengingLevels_0/0001.json", challenging);
    const ValidateReport report = Validator::Run({root});
    EXPECT_THAT(report.AllErrors(), IsEmpty());
    ASSERT_EQ(report.levels.size(), 5u);
    // Folders in name order: the challenging one first.
    EXPECT_TRUE(report.levels[0].challenging);
    EXPECT_FALSE(report.levels[1].challenging);
    // One term for each of the four walls of the small building, 19 cells in all.
    EXPECT_EQ(report.levels[1].PaintableCells(), 5 + 4 + 6 + 4);
    EXPECT_TRUE(report.levels[1].Minimal());
}

// Files with a bad name are reported but do not fill a gap: 07.json is read as level 7, yet only
// 0004 is listed as missing, because 0005 is the highest proper name.
TEST_F(ValidatorTest, FolderRulesEachGiveOnePreciseLine) {
    PutFolder("Levels_0", 3);
    Put("Levels_0/0005.json", SmallBuilding());
    Touch("Levels_0/extra.json");
    Touch("Levels_0/07.json");
    fs::create_directories(root / "Levels_1");
    EXPECT_THAT(Errors({root / "Levels_0", root / "Levels_1", root / "nowhere"}),
                ElementsAre(P("Levels_0/07.json") + ": the game looks for level 7 as 0007.json",
                            P("Levels_0/extra.json") + ": the file name is not a level number (expected 0001, 0002, ...)",
                            P("Levels_0") + ": level 0004 is missing: levels must run from 0001 without gaps",
                            P("Levels_1") + ": the folder holds no level files", P("nowhere") + ": no such file or folder"));
    // Without 0005 the run 0001 to 0003 has no gap left, so the count rule speaks: 3 levels do not
    // fill one stretch of 4. The two badly named files are still there, hence Contains instead of
    // an exact list.
    fs::remove(root / "Levels_0/0005.json");
    EXPECT_THAT(Errors({root / "Levels_0"}),
                ::testing::Contains(P("Levels_0") + ": holds 3 levels; the map shows levels in stretches of 4, so 3 would be left out"));
}

TEST_F(ValidatorTest, LevelRulesEachGiveOnePreciseLine) {
    FacadiaLevel unknownBlock = SmallBuilding();
    unknownBlock.sides[3][1][1] = "blockTrampoline";
    FacadiaLevel badRoof = SmallBuilding();
    badRoof.roof = "Prefab/Roofs/roofSpire/roofSpire";
    // Blocks at (1, 0) and (0, 1) shut in the start cell (0, 0), so no slide leaves it and the
    // open cell (1, 1) stays unpainted. The block code itself has a model, so this file gives one
    // line only.
    FacadiaLevel trapped = SmallBuilding();
    trapped.sides[1][1][0] = "blockBrick";  // the right column of wall 1 is cut off
    trapped.sides[1][1][1] = "wall";
    trapped.sides[1][0][1] = "blockBrick";
    Put("one/0001.json", unknownBlock);
    Put("one/0002.json", badRoof);
    Put("one/0003.json", trapped);
    // This parses as JSON but has the wrong type inside, so the message names the field and not a
    // syntax error.
    Touch("one/0004.json", "{\"sides\": 5}");
    EXPECT_THAT(Errors({root / "one/0001.json", root / "one/0002.json", root / "one/0003.json", root / "one/0004.json"}),
                ElementsAre(P("one/0001.json") + ": wall 3: block code \"blockTrampoline\" has no model at "
                                                   "Prefab/Blocks/blockTrampoline/blockTrampoline.prefab.json",
                            P("one/0002.json") + ": roof \"Prefab/Roofs/roofSpire/roofSpire\" has no prefab at "
                                                   "Prefab/Roofs/roofSpire/roofSpire.prefab.json",
                            P("one/0003.json") + ": wall 1: cannot be fully painted from start cell (0, 0)",
                            P("one/0004.json") + ": sides: expected a list, got a number"));
}

TEST_F(ValidatorTest, ChallengingBudgetsAreCheckedAgainstAWitness) {
    FacadiaLevel level = SmallBuilding();
    level.totalAllowedMovements = 1;
    Put("ChallengingLevels_0/0001.json", level);
    // A budget of 0 is reported as no budget at all, not as one that is too small, and gives a
    // single line.
    level.totalAllowedMovements = 0;
    Put("ChallengingLevels_0/0002.json", level);
    const ValidateReport report = Validator::Run({root / "ChallengingLevels_0"});
    // The count is taken from the report, so the test survives a change to the small building as
    // long as it needs more than one slide.
    const int minimum = report.levels.at(0).Slides();
    EXPECT_THAT(report.AllErrors(),
                ElementsAre(P("ChallengingLevels_0/0001.json") + ": needs at least " + std::to_string(minimum) +
                                " slides but totalAllowedMovements is 1",
                            P("ChallengingLevels_0/0002.json") + ": totalAllowedMovements is 0; a challenging level needs a budget"));

    // A budget equal to the minimum is enough. The folder holds only two files and still passes,
    // so the rule about stretches of 4 does not apply to it.
    level.totalAllowedMovements = minimum;
    Put("ChallengingLevels_0/0001.json", level);
    Put("ChallengingLevels_0/0002.json", level);
    EXPECT_THAT(Errors({root / "ChallengingLevels_0"}), IsEmpty());
}
