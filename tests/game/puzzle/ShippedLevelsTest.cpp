// Shipped levels played to their win as a player would: the solver's slides for each wall become
// finger drags through the event system onto the input surface. Every level of each set's opening
// and of the challenging set is played, and every third level past the opening (the level tool's
// validation replays a winning line on every wall of the rest); the sets are played in stretches
// so that they run side by side.

#include "PuzzleFixture.h"

#include "game/meta/RateUs.h"
#include "game/puzzle/CellCode.h"
#include "game/puzzle/LevelAsset.h"
#include "game/puzzle/LevelLookup.h"
#include "game/puzzle/Wall.h"
#include "game/puzzle/solver/Solver.h"

#include "engine/resources/TextAsset.h"

namespace facadia::test {
namespace {

using FacadiaEditor::Scripts::CellCode;
using FacadiaEditor::Scripts::FacadiaLevel;
using FacadiaEditor::Scripts::LevelAsset;
using FacadiaEditor::Scripts::LevelLookup;
using Manager::GameState;

class ShippedLevelsTest : public PuzzleFixture {
protected:
    // Slides take a few frames each at 10 ms; the timing itself is checked elsewhere at 1 ms.
    ShippedLevelsTest() { step = 10'000; }

    static int Paintable(const FacadiaLevel& level) {
        int n = 0;
        for (const auto& side : level.sides)
            for (const auto& col : side.data)
                for (const auto& code : col.rows) n += CellCode::IsPaintable(code);
        return n;
    }

    // Plays the folder's levels from `first` to `last`, every `every`-th of them.
    void PlayAll(const std::string& folder, bool challenging, int first = 1, int last = 1 << 30, int every = 1) {
        const auto assets = engine::Resources::LoadAllNamed<engine::TextAsset>(folder);
        int played = 0;
        for (const auto& named : assets) {
            const std::optional<int> number = LevelLookup::NumberOf(named.name);
            if (!number || *number < first || *number > last || (*number - first) % every != 0) continue;
            SCOPED_TRACE(folder + named.name);
            const std::optional<FacadiaLevel> level = LevelAsset::Parse(named.asset->Text(), folder + named.name);
            ASSERT_TRUE(level);
            std::vector<std::string> slides;
            std::size_t total = 0;
            bool minimal = true;
            for (const auto& side : level->sides) {
                const Building::Solution solution = Building::Solver(Building::Wall::FromSide(side)).Solve();
                ASSERT_TRUE(solution.Solved()) << solution.why;
                slides.push_back(solution.moves);
                total += solution.moves.size();
                minimal = minimal && solution.minimal;
            }
            if (challenging) {
                ASSERT_LE(total, static_cast<std::size_t>(level->totalAllowedMovements));
            }

            const std::size_t wins = app->Completions().size();
            // The last win's panel covers the screen (and takes the drags) until it is left, and
            // so does the rate prompt that every few wins bring.
            view->HideWinObject();
            if (Manager::RateUs* prompt = Manager::RateUs::Instance) prompt->Hide();
            gm->Init(*number, challenging);
            gm->StartLevel();
            for (int k = 0; k < 4; ++k) {
                RunUntil([&] { return gm->CurrentSideIndex() == k && gm->state == GameState::Playing; }, 10.0);
                for (char dir : slides[static_cast<std::size_t>(k)]) {
                    Swipe(dir);
                    ASSERT_NE(gm->state, GameState::NotPlaying) << "out of moves on wall " << k;
                    RunUntil([&] { return !gm->SpongeMoving(); }, 5.0);
                }
            }
            RunUntil([&] { return gm->state == GameState::Win; }, 10.0);
            ASSERT_EQ(app->Completions().size(), wins + 1);
            EXPECT_EQ(app->Completions().back().paintedCells, Paintable(*level));
            EXPECT_EQ(gm->PaintedCells(), Paintable(*level));
            if (challenging) {
                EXPECT_GE(gm->remainingMovements, 0);
            }
            // Shortest lines, played: the win panel calls them perfect, by the figure shipped with
            // the level.
            if (minimal) {
                EXPECT_EQ(gm->Par(), std::optional<int>(static_cast<int>(total)));
                ASSERT_TRUE(view->parText);
                EXPECT_EQ(view->parText->text, "Perfect!");
            }
            ++played;
        }
        EXPECT_GT(played, 0);
    }
};

struct Stretch {
    int levelGroup;
    int first, last, every;
};

class ShippedSetTest : public ShippedLevelsTest, public ::testing::WithParamInterface<Stretch> {};

TEST_P(ShippedSetTest, LevelsAreWonByDrags) {
    const Stretch& s = GetParam();
    Config::GlobalConfig::SetLevelGroup(s.levelGroup);
    PlayAll(s.levelGroup == 0 ? "Levels_0/" : "Levels_1/", false, s.first, s.last, s.every);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedSetTest,
                         ::testing::Values(Stretch{0, 1, 60, 1}, Stretch{0, 61, 180, 3}, Stretch{0, 181, 300, 3},
                                           Stretch{1, 1, 60, 1}, Stretch{1, 61, 180, 3}, Stretch{1, 181, 300, 3}),
                         [](const ::testing::TestParamInfo<Stretch>& stretch) {
                             const Stretch& s = stretch.param;
                             return "Set" + std::to_string(s.levelGroup) + "Levels" + std::to_string(s.first) + "To" +
                                    std::to_string(s.last) + (s.every > 1 ? "Every" + std::to_string(s.every) : "");
                         });

TEST_F(ShippedLevelsTest, EveryChallengingLevelIsWonWithinItsBudget) { PlayAll("ChallengingLevels_0/", true); }

}  // namespace
}  // namespace facadia::test
