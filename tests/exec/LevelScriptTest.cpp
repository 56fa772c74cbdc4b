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

TEST(FacadiaScript, PlaysLevelOneBySwipesAndReadsTheRewardOnTheWinPanel) {
    const std::string file = std::string(std::getenv("FACADIA_SOURCE_DIR")) + "/content/Resources/Levels_0/0001.json";
    const auto level = LevelAsset::Parse(ReadFile(file), file);
    ASSERT_TRUE(level);

    std::string script = "wait-until main-view 60\n";
    script += std::string("press ") + kPlay + "\nwait 1.5\n";
    int paintable = 0, gems = 0;
    for (const auto& side : level->sides) {
        for (const auto& col : side.data)
            for (const auto& code : col.rows) paintable += CellCode::IsPaintable(code), gems += CellCode::IsGem(code);
        std::string why;
        const auto slides = app::WallSolver::Solve(side, why);
        ASSERT_TRUE(slides) << why;
        for (char letter : *slides)
            script += std::string("swipe ") +
                      (letter == 'U' ? "up" : letter == 'D' ? "down" : letter == 'L' ? "left" : "right") + "\nwait 0.4\n";
        script += "wait 2\n";  // the wall turns
    }
    // The defaults: half a gem per painted cell plus 15, rounded half to even, and the gems collected.
    const int reward = static_cast<int>(std::nearbyint(0.5f * static_cast<float>(paintable) + 15.0f)) + gems;
    script += std::string("wait-until ") + kWinPanel + " visible 30\n";
    script += std::string("expect ") + kReward + " text \"" + std::to_string(reward) + "\"\n";

    TempDir data;
    const GameRun run = RunGame(data, "--script -", script);
    EXPECT_EQ(run.status, 0) << script << run.err;
}

}  // namespace
}  // namespace facadia::test
