// Two games, one process: each is built, played and torn down in turn on its own data directory,
// and the second sees nothing of the first — neither its record, its tuning, its managers nor its
// canvases — while the first's saved record is still there for the next game on its directory.

#include "game/app/ApplicationManager.h"
#include "game/base/AudioManager.h"
#include "game/app/Game.h"
#include "game/app/ViewManager.h"
#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/PuzzleFixture.h"
#include "game/services/AdMono.h"
#include "game/services/VextAnalytics.h"

#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/scene/World.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace facadia::test {
namespace {

using Manager::Game;

class TwoGamesTest : public ::testing::Test {
protected:
    TwoGamesTest() {
        const auto dir = levels.Path() / "Levels_0";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "0001.json") << LevelJson({Plain(3, 1), Plain(3, 1), Plain(3, 1), Plain(3, 1)});
    }
    // A game on a data directory with its own file store, reading the level above first.
    std::unique_ptr<Game> Start(const TempDir& data) {
        Manager::GameOptions options;
        options.dataDirectory = data.Path();
        options.resourceRoots = {levels.Path()};
        for (const auto& r : engine::Resources::DefaultRoots()) options.resourceRoots.push_back(r);
        options.step = engine::FixedStepClock::kTestStep;
        options.seed = 3;
        options.quitOnSignals = false;
        options.houseAdSettings.fillRate = 0.0;
        return std::make_unique<Game>(std::move(options));
    }
    // Loads level 1, starts it and slides right across the first wall's three cells.
    static void PlayASlide(Game& game) {
        Manager::GameManager& gm = *Manager::GameManager::instance;
        gm.Init(1, false);
        gm.StartLevel();
        game.World().Step();
        const int before = gm.PaintedCells();
        gm.MoveSpongeRight();
        for (int i = 0; i < 2000 && gm.SpongeMoving(); ++i) game.World().Step();
        EXPECT_EQ(gm.PaintedCells(), before + 2);
    }
    // Every manager of this game lives in its scene.
    static void ExpectManagersOf(Game& game) {
        engine::Scene* scene = &game.World().GetScene();
        ASSERT_NE(Manager::GameManager::instance, nullptr);
        ASSERT_NE(Manager::ViewManager::Instance, nullptr);
        ASSERT_NE(Manager::AudioManager::Instance, nullptr);
        ASSERT_NE(Manager::ApplicationManager::instance, nullptr);
        EXPECT_EQ(Manager::GameManager::instance->gameObject().GetScene(), scene);
        EXPECT_EQ(Manager::ViewManager::Instance->gameObject().GetScene(), scene);
        EXPECT_EQ(Manager::AudioManager::Instance->gameObject().GetScene(), scene);
        EXPECT_EQ(Manager::ApplicationManager::instance->gameObject().GetScene(), scene);
        ASSERT_TRUE(VextAd::admono);
        EXPECT_EQ(VextAd::admono->gameObject().GetScene(), scene);
    }
    static void ExpectNothingLeft() {
        EXPECT_EQ(Game::Current(), nullptr);
        EXPECT_EQ(engine::World::Current(), nullptr);
        EXPECT_EQ(Manager::GameManager::instance, nullptr);
        EXPECT_EQ(Manager::ViewManager::Instance, nullptr);
        EXPECT_EQ(Manager::AudioManager::Instance, nullptr);
        EXPECT_EQ(Manager::ApplicationManager::instance, nullptr);
        EXPECT_FALSE(VextAd::admono);
        EXPECT_FALSE(VextAnalytics::mono);
        EXPECT_FALSE(engine::Prefs::IsOpen());
        EXPECT_FALSE(Manager::GameManager::currentLevelIsChallenging);
        EXPECT_EQ(Manager::GameManager::_currentLevelNum, 0);
    }

    TempDir levels;
    TempDir firstData;
    TempDir secondData;
};

TEST_F(TwoGamesTest, TheSecondGameSeesNothingOfTheFirst) {
    std::int32_t startingGems = 0;
    std::size_t canvases = 0;
    {
        std::unique_ptr<Game> first = Start(firstData);
        ExpectManagersOf(*first);
        canvases = engine::Canvas::RootCanvases(first->World().GetScene()).size();
        ASSERT_GT(canvases, 0u);
        PlayASlide(*first);
        startingGems = Config::Stats::Instance().gemCount;
        Config::Stats::Instance().gemCount = startingGems + 500;
        Config::Stats::Save();
        ASSERT_TRUE(Config::GlobalConfig::SetData(R"({"gamePlay":[{"spongePriceBase":777}]})"));
        Config::GlobalConfig::SetGroup(0);
        Config::GlobalConfig::Instance().address = "http://first.invalid/";
        EXPECT_EQ(Config::GlobalConfig::GamePlay().spongePriceBase, 777);
    }
    ExpectNothingLeft();

    {
        std::unique_ptr<Game> second = Start(secondData);
        ExpectManagersOf(*second);
        EXPECT_EQ(Config::Stats::Instance().gemCount, startingGems) << "a new player's record";
        EXPECT_EQ(Config::GlobalConfig::GamePlay().spongePriceBase, 50) << "the asset's tuning";
        EXPECT_NE(Config::GlobalConfig::Instance().address, "http://first.invalid/");
        EXPECT_EQ(engine::Canvas::RootCanvases(second->World().GetScene()).size(), canvases);
        PlayASlide(*second);
    }
    ExpectNothingLeft();

    // The first directory kept its own record for whoever plays there next.
    std::unique_ptr<Game> again = Start(firstData);
    EXPECT_EQ(Config::Stats::Instance().gemCount, startingGems + 500);
}

}  // namespace
}  // namespace facadia::test
