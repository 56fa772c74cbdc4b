// A player's script: level 1 played from the main screen by swipes, checked on the win panel.

#include "GameRun.h"

#include "platform/app/WallSolver.h"

#include "game/puzzle/CellCode.h"
#include "game/puzzle/LevelAsset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace facadia::test {
namespace {

using FacadiaEditor::Scripts::CellCode;
using FacadiaEditor::Scripts::LevelAsset;

// Widgets as the shipped screens name them.
constexpr const char* kPlay = "Canvas/Main/Play";
constexpr const char* kWinPanel = "Canvas/Win";
constexpr const char* kReward = "Canvas/Win/Reward/Amount";
constexpr const char* kClaim = "Canvas/Win/Reward/Claim";

// Swipes in a row, as a player makes them: each waits for the sponge, and for the building to
// turn to the next wall. Once the reward is claimed the main screen is still zoomed out of view
// for a moment: not drawn, and no finger can press its Play.
TEST(FacadiaScript, PlaysLevelOneBySwipesInARowAndPressesOnlyWhatIsOnScreen) {
    const std::string file = std::string(std::getenv("FACADIA_SOURCE_DIR")) + "/content/Resources/Levels_0/0001.json";
    const auto level = LevelAsset::Parse(ReadFile(file), file);
    ASSERT_TRUE(level);

    std::string script = "wait-until main-view 60\n";
    script += std::string("press ") + kPlay + "\n";
    int paintable = 0, gems = 0;
    for (const auto& side : level->sides) {
        for (const auto& col : side.data)
            for (const auto& code : col.rows) paintable += CellCode::IsPaintable(code), gems += CellCode::IsGem(code);
        std::string why;
        const auto slides = app::WallSolver::Solve(side, why);
        ASSERT_TRUE(slides) << why;
        for (char letter : *slides)
            script += std::string("swipe ") +
                      (letter == 'U' ? "up" : letter == 'D' ? "down" : letter == 'L' ? "left" : "right") + "\n";
    }
    // The defaults: half a gem per painted cell plus 15, rounded half to even, and the gems collected.
    const int reward = static_cast<int>(std::nearbyint(0.5f * static_cast<float>(paintable) + 15.0f)) + gems;
    // The card counts its reward up as it comes in.
    script += std::string("wait-until ") + kWinPanel + " visible 30\nwait 1.5\n";
    script += std::string("expect ") + kReward + " text \"" + std::to_string(reward) + "\"\n";
    script += std::string("wait-until ") + kClaim + " pressable 5\nwidgets\n";
    script += std::string("press ") + kClaim + "\nwait 1\n";
    script += std::string("expect ") + kPlay + " hidden\npress " + kPlay + "\n";

    TempDir data;
    const GameRun run = RunGame(data, "--ads fill=0 --script -", script);
    EXPECT_EQ(run.status, 1) << script << run.err;
    EXPECT_THAT(run.err, ::testing::ContainsRegex("'Canvas/Main/Play' is off the screen .*\\(press Canvas/Main/Play\\)"));
    EXPECT_THAT(run.out, ::testing::ContainsRegex("Canvas/Win/Reward/Claim +button( \"[^\"]+\")?, pressable"));
    EXPECT_THAT(run.out, ::testing::ContainsRegex("Canvas/Win/Reward/Amount +text \"" + std::to_string(reward) + "\""));
}

}  // namespace
}  // namespace facadia::test
