// The shipped level sets: they validate, and their difficulty curve holds, so that a careless
// regeneration cannot land.

#include "tools/levels/Validator.h"

#include "game/puzzle/CellCode.h"
#include "game/puzzle/Wall.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

using namespace facadia::levels;
using namespace FacadiaEditor::Scripts;
namespace fs = std::filesystem;

namespace {

// The 10-level moving average of minimum slides may dip by at most this share from one level to
// the next (noise of random walls), never more.
constexpr double kMaxAverageDip = 0.05;

// Validation runs once per process, on first use, and the tests share the result. The report is
// never destroyed before the tests end, so pointers into it stay good between calls.
const ValidateReport& Shipped() {
    static const ValidateReport report = [] {
        const char* sourceDir = std::getenv("FACADIA_SOURCE_DIR");
        ValidateOptions options;
        options.jobs = 4;
        return Validator::Run({fs::path(sourceDir ? sourceDir : ".") / "content/Resources"}, options);
    }();
    return report;
}

// Groups the levels by the name of the folder that holds them, keeping the report's order within
// each. The pointers refer to the shared report, not to copies.
std::map<std::string, std::vector<const LevelReport*>> ByFolder() {
    std::map<std::string, std::vector<const LevelReport*>> folders;
    for (const LevelReport& level : Shipped().levels) folders[level.file.parent_path().filename().string()].push_back(&level);
    return folders;
}

}  // namespace

TEST(ShippedContent, ValidatesWithEveryMinimumProven) {
    EXPECT_THAT(Shipped().AllErrors(), ::testing::IsEmpty());
    // Not const, because operator[] inserts: a missing folder counts as size 0 and fails the check
    // below instead of throwing.
    auto folders = ByFolder();
    EXPECT_GE(folders["Levels_0"].size(), 60u);
    EXPECT_GE(folders["Levels_1"].size(), 60u);
    EXPECT_GE(folders["ChallengingLevels_0"].size(), 20u);
    for (const LevelReport& level : Shipped().levels) EXPECT_TRUE(level.Minimal()) << level.file;
}

TEST(ShippedContent, NormalLevelCurvesRiseAndKeepTheirRarityRhythm) {
    for (const char* folder : {"Levels_0", "Levels_1"}) {
        // Copies the vector out of the temporary map, which is gone after this statement.
        const auto levels = ByFolder()[folder];
        ASSERT_GE(levels.size(), 60u) << folder;
        std::vector<double> slides;
        int withGems = 0, withRoof = 0;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const FacadiaLevel& level = *levels[i]->level;
            slides.push_back(levels[i]->Slides());
            const int number = static_cast<int>(i) + 1;
            // Tens are tested before fives because each multiple of 10 is also a multiple of 5:
            // level 20 is Epic, 15 is Rare and 7 is Normal. The number comes from the position in
            // the report, so the levels must be listed in number order without gaps.
            const BuildingType expected = number % 10 == 0 ? BuildingType::Epic
                                          : number % 5 == 0 ? BuildingType::Rare
                                                            : BuildingType::Normal;
            EXPECT_EQ(level.type, expected) << levels[i]->file;
            bool gem = false;
            for (const LevelSide& side : level.sides)
                for (const LevelCol& col : side.data)
                    for (const std::string& code : col.rows) gem = gem || CellCode::IsGem(code);
            withGems += gem;
            withRoof += !level.roof.empty();
        }
        double previous = 0;
        // Slides a window of ten levels along the curve: end = 10 covers levels 1 to 10, end = 11
        // covers 2 to 11. After an average of 20 slides the next may not fall below 19. Each
        // window is compared only with the one before it, so overall growth is checked separately
        // below.
        for (std::size_t end = 10; end <= slides.size(); ++end) {
            double sum = 0;
            for (std::size_t i = end - 10; i < end; ++i) sum += slides[i];
            const double average = sum / 10;
            // Zero marks the first window, which has nothing to be compared with.
            if (previous > 0) {
                EXPECT_GE(average, previous * (1 - kMaxAverageDip)) << folder << " levels up to " << end;
            }
            previous = average;
        }
        double first = 0, late = 0;
        // Sums levels 1 to 10 and 51 to 60, which is why at least 60 levels are asserted above.
        // Both sums have ten terms, so comparing them compares the averages.
        for (int i = 0; i < 10; ++i) first += slides[static_cast<std::size_t>(i)], late += slides[static_cast<std::size_t>(50 + i)];
        EXPECT_GE(late, 2 * first) << folder;
        EXPECT_GE(withGems, static_cast<int>(levels.size()) / 2) << folder;
        EXPECT_GE(withRoof, 3) << folder;
        // Together with the line above this bounds the roofs from both sides: of 60 levels, at
        // least 3 and at most 30 may have one.
        EXPECT_GE(levels.size() - static_cast<std::size_t>(withRoof), levels.size() / 2) << folder;
    }
}

TEST(ShippedContent, ChallengingBudgetsTightenToExactMinimums) {
    const auto levels = ByFolder()["ChallengingLevels_0"];
    ASSERT_GE(levels.size(), 20u);
    int exact = 0, ads = 0;
    // Larger than any real slack, so the first level passes the comparison.
    int previousSlack = 1 << 30;
    for (const LevelReport* report : levels) {
        const int budget = report->level->totalAllowedMovements;
        // Slack is the number of moves allowed beyond the solution's slides: a budget of 14 for 12
        // slides leaves 2. As it may neither grow nor go below 0, all levels after the first exact
        // one must be exact too.
        const int slack = budget - report->Slides();
        EXPECT_GE(slack, 0) << report->file;
        EXPECT_LE(slack, previousSlack) << report->file << ": budgets must tighten, never loosen";
        previousSlack = slack;
        if (slack == 0) {
            ++exact;
            EXPECT_TRUE(report->Minimal()) << report->file << ": an exact budget must be a proven minimum";
        }
        ads += report->level->requireAd;
    }
    // The set has to open with room to spare; otherwise budgets that are exact from the first
    // level on would pass the loop.
    EXPECT_GE(levels.front()->level->totalAllowedMovements - levels.front()->Slides(), 5);
    EXPECT_GE(exact, 3);
    EXPECT_GE(ads, 3);
}

TEST(ShippedContent, NoTwoWallsAreEqual) {
    // Maps each wall's drawing to the place it was first seen, across all folders at once, so a
    // challenging level may not reuse a wall of a normal one.
    std::map<std::string, std::string> seen;
    for (const LevelReport& level : Shipped().levels)
        for (std::size_t k = 0; k < level.level->sides.size(); ++k) {
            const std::string picture = Building::Wall::FromSide(level.level->sides[k]).Draw();
            const std::string where = level.file.string() + " wall " + std::to_string(k);
            // emplace leaves an existing entry alone, so the message names the first wall with
            // this drawing.
            const auto [it, fresh] = seen.emplace(picture, where);
            EXPECT_TRUE(fresh) << where << " repeats " << it->second << ":\n" << picture;
        }
}
