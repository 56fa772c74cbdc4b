// The win panel's par line: the player's slides beside the fewest the level tool proved and
// shipped with the level, "Perfect!" when they match, and nothing to compare when a wall's figure
// is only a bound or a wall was painted by the skip-wall video.

#include "PuzzleFixture.h"

#include "game/app/WinPanel.h"

#include "sdk/ads/HouseAdScreen.h"

#include "engine/drive/TestInput.h"
#include "engine/ui/Text.h"

namespace facadia::test {
namespace {

using Manager::GameState;

// Fewest slides 3 (U R D or R U L); U D R U takes 4.
const Picture kSquare = {"..", "S."};

class ParLineTest : public PuzzleFixture {
protected:
    // The table for level 1 of the test's own folder: every wall 3 slides, wall 3 as given.
    void WritePars(bool lastWallProven) {
        const auto dir = levels.Path() / "Pars";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "Levels_0.json")
            << R"({"levels":[{"level":1,"walls":[{"slides":3,"proven":true},{"slides":3,"proven":true},)"
            << R"({"slides":3,"proven":true},{"slides":3,"proven":)" << (lastWallProven ? "true" : "false") << "}]}]}";
        engine::Resources::ClearCache();
    }
    // Plays the lines of walls `from` to 3 and waits for the win panel.
    void PlayWalls(const std::vector<std::string>& lines, int from = 0) {
        for (int k = from; k < 4; ++k) {
            RunUntil([&] { return gm->CurrentSideIndex() == k && gm->state == GameState::Playing; }, 10.0);
            for (char dir : lines[static_cast<std::size_t>(k)]) {
                Swipe(dir);
                Settle();
            }
        }
        RunUntil([&] { return gm->state == GameState::Win; }, 10.0);
        RunUntil([&] { return Shown("Canvas/Win"); }, 10.0);
    }
    bool Shown(const char* path) const {
        const engine::GameObject* o = world->GetScene().Find(path);
        return o && o->ActiveInHierarchy();
    }
    const engine::Text* Line() {
        const engine::GameObject* par = world->GetScene().Find("Canvas/Win/Par");
        return par ? par->GetComponent<engine::Text>() : nullptr;
    }
};

TEST_F(ParLineTest, SlidesBesideTheParOrPerfectWhenTheyMatch) {
    struct Case {
        std::vector<std::string> lines;
        const char* shows;
    };
    for (const Case& c : {Case{{"URD", "RUL", "URD", "URD"}, "Perfect!"},
                          Case{{"UDRU", "URD", "URD", "URD"}, "13 slides \u2014 par 12"}}) {
        SCOPED_TRACE(c.shows);
        WritePars(true);
        view->HideWinObject();
        Play({kSquare, kSquare, kSquare, kSquare});
        PlayWalls(c.lines);
        ASSERT_NE(Line(), nullptr);
        EXPECT_TRUE(Shown("Canvas/Win/Par"));
        EXPECT_EQ(Line()->text, c.shows);
    }
}

TEST_F(ParLineTest, NoLineWhenAWallIsOnlyABound) {
    WritePars(false);
    Play({kSquare, kSquare, kSquare, kSquare});
    PlayWalls({"URD", "URD", "URD", "URD"});
    EXPECT_FALSE(Shown("Canvas/Win/Par"));
}

TEST_F(ParLineTest, NoLineWhenTheSkipWallVideoPaintedAWall) {
    WritePars(true);
    Play({kSquare, kSquare, kSquare, kSquare});
    view->ShowSkipSideButton();
    network->settings.fillRate = 1.0;
    RunUntil([&] { return gm->state == GameState::Playing; }, 5.0);
    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/Hud/SkipSide"));
    RunUntil([&] { return network->Screen()->CardShowing(); }, 2.0);
    ASSERT_TRUE(CloseCard());
    network->settings.fillRate = 0.0;
    PlayWalls({"", "URD", "URD", "URD"}, 1);
    EXPECT_FALSE(Shown("Canvas/Win/Par"));
}

TEST(ParLineWording, OneSlideIsSingular) {
    EXPECT_EQ(Manager::WinPanel::ParLine(1, 0), "1 slide \u2014 par 0");
    EXPECT_EQ(Manager::WinPanel::ParLine(5, std::nullopt), "");
}

}  // namespace
}  // namespace facadia::test
