// The shipped level sets: they validate, every figure of their par tables is what the solver
// proves, and their difficulty curve holds over all their levels, so that a careless
// regeneration cannot land. Only the first case solves walls; the curve is read from the par
// tables that it checks.

#include "tools/levels/Validator.h"

#include "game/puzzle/CellCode.h"
#include "game/puzzle/LevelAsset.h"
#include "game/puzzle/LevelLookup.h"
#include "game/puzzle/LevelPar.h"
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

// The 10-level moving average of fewest slides may dip by at most this share from one level to
// the next (noise of random walls), never more.
constexpr double kMaxAverageDip = 0.05;
// Every stretch of this many normal levels holds a rare or an epic building.
constexpr int kMaxPlainStretch = 20;
constexpr std::size_t kNormalLevels = 300;
constexpr std::size_t kChallengingLevels = 20;

fs::path Resources() {
    const char* sourceDir = std::getenv("FACADIA_SOURCE_DIR");
    return fs::path(sourceDir ? sourceDir : ".") / "content/Resources";
}

// One shipped folder's levels in number order, with their entries of the folder's par table.
struct Set {
    std::vector<FacadiaLevel> levels;
    std::vector<LevelPar> pars;

    int Slides(std::size_t i) const {
        int n = 0;
        for (const WallPar& wall : pars[i].walls) n += wall.slides;
        return n;
    }
};

Set Load(const std::string& folder) {
    Set set;
    const std::optional<std::string> table = Validator::ReadText(Resources() / (LevelPars::TablePath(folder) + ".json"));
    EXPECT_TRUE(table) << folder << " has no par table";
    const std::optional<ParTable> pars = table ? LevelPars::Read(*table) : std::nullopt;
    for (int n = 1;; ++n) {
        const std::optional<std::string> text = Validator::ReadText(Resources() / folder / (LevelLookup::AssetName(n) + ".json"));
        if (!text) break;
        std::optional<FacadiaLevel> level = LevelAsset::Read(*text);
        const LevelPar* par = pars ? pars->Find(n) : nullptr;
        EXPECT_TRUE(level && par) << folder << " level " << n;
        if (!level || !par) break;
        set.levels.push_back(std::move(*level));
        set.pars.push_back(*par);
    }
    return set;
}

bool HasGem(const FacadiaLevel& level) {
    for (const LevelSide& side : level.sides)
        for (const LevelCol& col : side.data)
            for (const std::string& code : col.rows)
                if (CellCode::IsGem(code)) return true;
    return false;
}

int PaintableCells(const FacadiaLevel& level) {
    int n = 0;
    for (const LevelSide& side : level.sides) n += Building::Wall::FromSide(side).PaintableCount();
    return n;
}

// The worst drop of a 10-level moving average from one level to the next, as a share.
double WorstAverageDip(const std::vector<double>& values) {
    double previous = 0, worst = 0;
    for (std::size_t end = 10; end <= values.size(); ++end) {
        double sum = 0;
        for (std::size_t i = end - 10; i < end; ++i) sum += values[i];
        const double average = sum / 10;
        if (previous > 0) worst = std::max(worst, (previous - average) / previous);
        previous = average;
    }
    return worst;
}

double Sum(const std::vector<double>& values, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) sum += values[i];
    return sum;
}

}  // namespace

TEST(ShippedContent, ValidatesWithEveryMinimumProvenAndAsItsParTablesSay) {
    ValidateOptions options;
    options.jobs = 4;
    const ValidateReport report = Validator::Run({Resources()}, options);
    EXPECT_THAT(report.AllErrors(), ::testing::IsEmpty());  // par table mismatches among them
    std::map<std::string, std::size_t> counts;
    for (const FolderReport& folder : report.folders) {
        counts[folder.dir.filename().string()] = folder.count;
        EXPECT_TRUE(fs::exists(folder.ParTableFile())) << folder.dir;
    }
    EXPECT_EQ(counts["Levels_0"], kNormalLevels);
    EXPECT_EQ(counts["Levels_1"], kNormalLevels);
    EXPECT_EQ(counts["ChallengingLevels_0"], kChallengingLevels);
    for (const LevelReport& level : report.levels) EXPECT_TRUE(level.Minimal()) << level.file;
}

TEST(ShippedContent, NormalLevelCurvesRiseOverAllTheirLevelsAndKeepTheirRarityRhythm) {
    for (const char* folder : {"Levels_0", "Levels_1"}) {
        SCOPED_TRACE(folder);
        const Set set = Load(folder);
        ASSERT_EQ(set.levels.size(), kNormalLevels);
        std::vector<double> slides, cells;
        int withGems = 0, withRoof = 0, sinceRare = 0;
        for (std::size_t i = 0; i < set.levels.size(); ++i) {
            const FacadiaLevel& level = set.levels[i];
            const int number = static_cast<int>(i) + 1;
            slides.push_back(set.Slides(i));
            cells.push_back(PaintableCells(level));
            const BuildingType expected = number % 10 == 0 ? BuildingType::Epic
                                          : number % 5 == 0 ? BuildingType::Rare
                                                            : BuildingType::Normal;
            EXPECT_EQ(level.type, expected) << "level " << number;
            sinceRare = level.type == BuildingType::Normal ? sinceRare + 1 : 0;
            EXPECT_LT(sinceRare, kMaxPlainStretch) << "levels up to " << number << " have no rare or epic building";
            withGems += HasGem(level);
            withRoof += !level.roof.empty();
        }
        EXPECT_LE(WorstAverageDip(slides), kMaxAverageDip);
        EXPECT_LE(WorstAverageDip(cells), kMaxAverageDip) << "the buildings grow";
        // The opening climbs steeply, and the long run goes on climbing from where it ends.
        EXPECT_GE(Sum(slides, 50, 10), 2 * Sum(slides, 0, 10));
        EXPECT_GE(Sum(slides, kNormalLevels - 10, 10), 1.2 * Sum(slides, 50, 10));
        EXPECT_GE(withGems, static_cast<int>(kNormalLevels) / 2);
        EXPECT_GE(withRoof, static_cast<int>(kNormalLevels) / 10);
        EXPECT_GE(static_cast<int>(kNormalLevels) - withRoof, static_cast<int>(kNormalLevels) / 2);
    }
}

TEST(ShippedContent, ChallengingBudgetsTightenToExactMinimums) {
    const Set set = Load("ChallengingLevels_0");
    ASSERT_EQ(set.levels.size(), kChallengingLevels);
    int exact = 0, ads = 0;
    int previousSlack = 1 << 30;
    for (std::size_t i = 0; i < set.levels.size(); ++i) {
        const int budget = set.levels[i].totalAllowedMovements;
        const int slack = budget - set.Slides(i);
        EXPECT_GE(slack, 0) << "level " << i + 1;
        EXPECT_LE(slack, previousSlack) << "level " << i + 1 << ": budgets must tighten, never loosen";
        previousSlack = slack;
        if (slack == 0) {
            ++exact;
            EXPECT_TRUE(set.pars[i].Par()) << "level " << i + 1 << ": an exact budget must be a proven minimum";
        }
        ads += set.levels[i].requireAd;
    }
    EXPECT_GE(set.levels.front().totalAllowedMovements - set.Slides(0), 5);
    EXPECT_GE(exact, 3);
    EXPECT_GE(ads, 3);
}

TEST(ShippedContent, NoTwoWallsAreEqual) {
    std::map<std::string, std::string> seen;
    for (const char* folder : {"Levels_0", "Levels_1", "ChallengingLevels_0"}) {
        const Set set = Load(folder);
        for (std::size_t i = 0; i < set.levels.size(); ++i)
            for (std::size_t k = 0; k < set.levels[i].sides.size(); ++k) {
                const std::string picture = Building::Wall::FromSide(set.levels[i].sides[k]).Draw();
                const std::string where = std::string(folder) + " level " + std::to_string(i + 1) + " wall " + std::to_string(k);
                const auto [it, fresh] = seen.emplace(picture, where);
                EXPECT_TRUE(fresh) << where << " repeats " << it->second << ":\n" << picture;
            }
    }
}
