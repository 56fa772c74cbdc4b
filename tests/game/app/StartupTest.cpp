// The one owner of a game: its start-up order, the slots later work adds steps to, the options
// reaching what they configure, and a teardown that puts every process-wide setting back.

#include "game/app/ApplicationManager.h"
#include "game/base/AudioManager.h"
#include "game/app/Game.h"
#include "game/base/Utility.h"
#include "game/app/ViewManager.h"
#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/meta/ChallengingLevelsMenu.h"
#include "game/meta/Map.h"
#include "game/puzzle/GameManager.h"
#include "game/services/VextAd.h"
#include "sdk/ads/HouseAdNetwork.h"

#include "engine/app/DataPaths.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/time/SystemClock.h"
#include "engine/ui/Screen.h"
#include "engine/scene/World.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace facadia::test {
namespace {

using Manager::Game;
using Manager::GameOptions;
using Manager::GameStep;
using Trace = std::vector<std::string>;

// Starts real Game objects from GameOptions and checks what construction and destruction do to the
// process. The constructor runs named steps in order, fits the extra ones from the options in
// behind the step they name, and records them all in StartupTrace; the destructor undoes them.
// Much of what is checked is process-wide, such as the current game, the world, the store and the
// log level, so a test that needs the state after teardown closes a block around its game first.
// The games live in the test bodies and so end before the fixture's directory does.
class StartupTest : public ::testing::Test {
protected:
    GameOptions Options() {
        GameOptions options;
        options.dataDirectory = dir.Path();
        // Keeps the store off the disk. The signal test turns this and the next setting round,
        // because it needs a real file and a real signal.
        options.inMemoryStore = true;
        options.quitOnSignals = false;
        return options;
    }
    TempDir dir;
};

TEST_F(StartupTest, TheStepsRunInTheOverviewsOrderUpToTheFirstFrame) {
    // What each step finds tells whether the ones before it have done their part.
    Trace seen;
    GameOptions options = Options();
    // The second field names the step to follow, so this probe runs after Scene and before
    // ApplicationManager. It writes to the journal only for conditions that hold, so a broken
    // order shows up as a missing entry.
    options.steps.push_back({"probe.scene", std::string(Game::kScene), [&](Game&) {
                                 if (Manager::GameManager::instance && Manager::ViewManager::Instance &&
                                     Manager::AudioManager::Instance)
                                     seen.push_back("managers registered");
                                 if (!Manager::ApplicationManager::instance) seen.push_back("no controller yet");
                             }, nullptr});
    options.steps.push_back({"probe.controller", std::string(Game::kApplicationManager), [&](Game& game) {
                                 if (Manager::ApplicationManager::instance) seen.push_back("controller created");
                                 if (game.World().Clock().frame == 0) seen.push_back("no frame yet");
                                 // Both lists are filled during the first frame. Finding them
                                 // empty here shows that creating the controller does not build
                                 // the screens early.
                                 if (Manager::ChallengingLevelsMenu::allChallengingLevelButtons.empty() &&
                                     Manager::Map::allLvelsButtons.empty())
                                     seen.push_back("no grid or map yet");
                             }, nullptr});
    // The whole start-up, probes included, happens inside this constructor. The probes hold
    // references to the journal, which therefore has to be declared before the game.
    Game game(std::move(options));

    EXPECT_EQ(game.StartupTrace(),
              (Trace{"DataDirLock", "World", "DataDirectory", "Prefs", "Resources", "Stats", "GlobalConfig", "VextAd",
                     "VextAnalytics", "VextVideoCache", "Scene", "probe.scene", "ApplicationManager", "probe.controller",
                     "Resume", "FirstFrame"}));
    EXPECT_EQ(seen, (Trace{"managers registered", "no controller yet", "controller created", "no frame yet",
                           "no grid or map yet"}));
    EXPECT_EQ(game.World().Clock().frame, 1) << "construction runs the first frame and no more";
    // The first frame built the challenging grid and the map, one button per level (four to a
    // stretch of the map's path), though neither screen is open.
    EXPECT_EQ(Manager::ChallengingLevelsMenu::allChallengingLevelButtons.size(), 20u);
    // With four buttons to a stretch, 300 buttons make 75 stretches.
    EXPECT_EQ(Manager::Map::allLvelsButtons.size(), 300u);
    EXPECT_FALSE(Manager::ViewManager::Instance->challenginLevelsMenu->ActiveInHierarchy());
    EXPECT_FALSE(Manager::Map::IsShown());
    EXPECT_EQ(Game::Current(), &game);
    EXPECT_EQ(engine::World::Current(), &game.World());
}

TEST_F(StartupTest, LaterStepsTakeTheirSlotsInOrderAndComeDownInReverse) {
    Trace journal;
    // Each step notes its own start and end. The journal is captured by reference and is written
    // to again while the game is torn down, so it must outlive the game. The name is kept as a
    // bare pointer, which is fine for the literals passed here.
    auto step = [&](const char* name, std::string_view after) {
        return GameStep{name, std::string(after), [&journal, name](Game&) { journal.push_back(std::string("up ") + name); },
                        [&journal, name](Game&) { journal.push_back(std::string("down ") + name); }};
    };
    GameOptions options = Options();
    // DataLock is listed second but runs first, because its slot comes earlier in the start-up.
    // The two steps behind VextAnalytics share a slot and keep the order they have in this list.
    options.steps = {step("LaterService", Game::kVextAnalytics), step("DataLock", Game::kDataDirectory),
                     step("CacheWarmUp", Game::kVextAnalytics)};
    options.lastStep = Game::kScene;
    {
        Game game(std::move(options));
        EXPECT_EQ(game.StartupTrace(), (Trace{"DataDirLock", "World", "DataDirectory", "DataLock", "Prefs", "Resources",
                                              "Stats", "GlobalConfig", "VextAd", "VextAnalytics", "LaterService",
                                              "CacheWarmUp", "VextVideoCache", "Scene"}));
    }
    // Checked after the block because the "down" entries are written by the game's destructor.
    // They mirror the order in which the steps ran, not the order in which they were listed:
    // DataLock came up first and goes down last.
    EXPECT_EQ(journal, (Trace{"up DataLock", "up LaterService", "up CacheWarmUp", "down CacheWarmUp",
                              "down LaterService", "down DataLock"}));
}

TEST_F(StartupTest, ALastStepStopsStartUpThere) {
    GameOptions options = Options();
    options.lastStep = Game::kPrefs;
    Game game(std::move(options));
    EXPECT_EQ(game.StartupTrace(), (Trace{"DataDirLock", "World", "DataDirectory", "Prefs"}));
    EXPECT_TRUE(engine::Prefs::IsOpen());
    // The Scene and VextAd steps come after Prefs and were not reached, so the world has no
    // objects and there is no house ad network.
    EXPECT_EQ(game.World().GetScene().RootCount(), 0);
    EXPECT_EQ(game.HouseAds(), nullptr);
}

TEST_F(StartupTest, ASecondGameOrAStepWithoutASlotIsRefusedAndLeavesNothing) {
    {
        Game first(Options());
        EXPECT_THROW(Game second(Options()), std::logic_error);
        EXPECT_EQ(Game::Current(), &first) << "the refused game touched nothing of the running one";
        EXPECT_NE(Manager::GameManager::instance, nullptr);
    }
    GameOptions options = Options();
    // No step is called "Nowhere", so construction has to throw. The step's two functions can be
    // null because it never gets to run.
    options.steps.push_back({"Orphan", "Nowhere", nullptr, nullptr});
    EXPECT_THROW(Game orphan(std::move(options)), std::logic_error);
    // The throw leaves no game to destroy, so whatever the attempt had set up must be undone by
    // the time the exception arrives here.
    EXPECT_EQ(Game::Current(), nullptr);
    EXPECT_EQ(engine::World::Current(), nullptr);
    EXPECT_FALSE(engine::Prefs::IsOpen());
}

TEST_F(StartupTest, OptionsReachWhatTheyConfigureAndTeardownPutsTheProcessBack) {
    // Read before the game exists, since teardown has to bring back the level that was in force,
    // whatever it was.
    const engine::LogLevel levelBefore = engine::Log::Level();
    {
        GameOptions options = Options();
        options.screenWidth = 720;
        options.screenHeight = 1280;
        options.logLevel = engine::LogLevel::Warning;
        options.seed = 1234;
        options.clockOffsetSeconds = 600;
        options.configBaseAddress = "http://127.0.0.1:9/";
        options.houseAdSettings.latencySeconds = 0.25f;
        // The text names the fill rate and early closing but not the latency. The 0.25 seconds set
        // in the struct must therefore survive, which shows that the text changes only the
        // settings it names.
        options.houseAds = "fill=0.5,early-close=on";
        options.step = 2'000;
        Game game(std::move(options));
        EXPECT_EQ(engine::Screen::width(), 720);
        EXPECT_EQ(engine::Screen::height(), 1280);
        EXPECT_EQ(engine::Log::Level(), engine::LogLevel::Warning);
        EXPECT_EQ(Manager::Utility::CurrentSeed(), 1234u);
        EXPECT_EQ(engine::SystemClock::OffsetSeconds(), 600);
        EXPECT_EQ(Config::GlobalConfig::Instance().address, "http://127.0.0.1:9/");
        ASSERT_NE(game.HouseAds(), nullptr);
        EXPECT_EQ(&VextAd::Network(), game.HouseAds());
        EXPECT_EQ(game.HouseAds()->settings.fillRate, 0.5);
        EXPECT_EQ(game.HouseAds()->settings.latencySeconds, 0.25f) << "the text applies over the struct";
        EXPECT_TRUE(game.HouseAds()->settings.earlyClose);
        // One step of 2'000 has passed, because construction runs exactly one frame.
        EXPECT_EQ(game.World().Clock().now, 2'000);
    }
    // The game has been destroyed by now, so from here on the checks look at what its teardown
    // left behind.
    EXPECT_EQ(engine::Screen::width(), 1080);
    EXPECT_EQ(engine::Screen::height(), 1920);
    EXPECT_EQ(engine::Log::Level(), levelBefore);
    EXPECT_EQ(engine::SystemClock::OffsetSeconds(), 0);
    EXPECT_FALSE(engine::Prefs::IsOpen());
    EXPECT_EQ(engine::World::Current(), nullptr);
    EXPECT_FALSE(VextAd::admono);
}

TEST_F(StartupTest, BadHouseAdTextIsReportedAndTheGoodSettingsStillApply) {
    GameOptions options = Options();
    options.houseAds = "fill=0.25,colour=red";
    // Has to be in place before the game is constructed, because the bad text is reported during
    // start-up.
    engine::LogCapture log;
    Game game(std::move(options));
    // The good entry counts even though the one after it is unknown; the error quotes the whole
    // text, not just the bad part.
    EXPECT_EQ(game.HouseAds()->settings.fillRate, 0.25);
    EXPECT_TRUE(log.Contains("fill=0.25,colour=red", engine::LogLevel::Error));
}

// The owner, not the engine, saves the store on a quit and turns a signal into one.
TEST_F(StartupTest, AQuitSignalQuitsTheGameAndSavesTheStore) {
    GameOptions options = Options();
    options.inMemoryStore = false;
    options.quitOnSignals = true;
    Game game(std::move(options));
    engine::Prefs::SetString("StartupTest.unsaved", "13412345678");  // set, never saved by hand
    // Without the game's handler SIGTERM would end the test process. The handler has run by the
    // time raise returns, and the step that follows carries out the quit.
    ASSERT_EQ(raise(SIGTERM), 0);
    game.World().Step();
    EXPECT_TRUE(game.QuitRequested());
    // Opened from the file while the game is still alive, so the value found there was saved by
    // the quit and not by teardown.
    const auto saved = engine::PrefsStore::Open(engine::DataPaths::PrefsFile());
    EXPECT_EQ(saved->GetString("StartupTest.unsaved"), "13412345678");
    EXPECT_TRUE(saved->HasKey("RTIME_leave")) << "the quit wrote the leave stone before the flush";
}

}  // namespace
}  // namespace facadia::test
