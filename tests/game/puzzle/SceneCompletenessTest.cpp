// The authored scene, built headless over the shipped content and the generated art, names no
// picture, clip or model that does not resolve, and every shipped level loads into it without one.

#include "PuzzleFixture.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace facadia::test {
namespace {

// Errors of the resource loader: "Resources: no ...", "Resources: bad ...", "Resources: refused ...".
std::vector<std::string> ResourceErrors(const engine::LogCapture& log) {
    std::vector<std::string> errors;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error && line.text.rfind("Resources:", 0) == 0) errors.push_back(line.text);
    return errors;
}

class SceneCompletenessTest : public PuzzleFixture {};

TEST_F(SceneCompletenessTest, EveryReferenceOfTheSceneResolves) {
    // The fixture has built the game already; build it again under a capture.
    game.reset();
    engine::LogCapture log;
    game = std::make_unique<Manager::Game>(Options());
    EXPECT_EQ(ResourceErrors(log), std::vector<std::string>{});
    ASSERT_NE(Manager::ViewManager::Instance, nullptr);
    EXPECT_TRUE(Manager::ViewManager::Instance->rareBuildingSprite);
    EXPECT_TRUE(Manager::ViewManager::Instance->epicBuildingSprite);
}

TEST_F(SceneCompletenessTest, EveryShippedLevelLoadsWithItsModelsAndTheSelectedSkin) {
    engine::Resources::SetRoots(engine::Resources::DefaultRoots());  // the shipped content only
    engine::Resources::ClearCache();
    engine::LogCapture log;
    for (const auto& [challenging, count] : {std::pair{false, 60}, std::pair{true, 20}}) {
        for (int n = 1; n <= count; ++n) {
            gm->Init(n, challenging);
            world->Step();
        }
    }
    EXPECT_EQ(ResourceErrors(log), std::vector<std::string>{});
}

}  // namespace
}  // namespace facadia::test
