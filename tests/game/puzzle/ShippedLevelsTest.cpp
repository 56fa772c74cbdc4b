// Every shipped level played to its win as a player would: the solver's slides for each wall
// become finger drags through the event system onto the input surface.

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

    void PlayAll(const std::string& folder, bool challenging) {
        const auto assets = engine::Resources::LoadAllNamed<engine::TextAsset>(folder);
        int played = 0;
        for (const auto& named : assets) {
            const std::optional<int> number = LevelLookup::NumberOf(named.name);
            if (!number) continue;
            SCOPED_TRACE(folder + named.name);
            const std::optional<FacadiaLevel> level = LevelAsset::Parse(named.asset->Text(), folder + named.name);
            ASSERT_TRUE(level);
            std::vector<std::string> slides;
            std::size_t total = 0;
            for (const auto& side : level->sides) {
                const Building::Solution solution = Building::Solver(Building::Wall::FromSide(side)).Solve();
                ASSERT_TRUE(solution.Solved()) << solution.why;
                slides.push_back(solution.moves);
                total += solution.moves.size();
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
            ++played;
        }
        EXPECT_GT(played, 0);
    }
};

TEST_F(ShippedLevelsTest, EveryLevelOfTheFirstSetIsWon) { PlayAll("Levels_0/", false); }

TEST_F(ShippedLevelsTest, EveryLevelOfTheSecondSetIsWon) {
    Config::GlobalConfig::SetLevelGroup(1);
    PlayAll("Levels_1/", false);
}

TEST_F(ShippedLevelsTest, EveryChallengingLevelIsWonWithinItsBudget) { PlayAll("ChallengingLevels_0/", true); }

}  // namespace
}  // namespace facadia::test
