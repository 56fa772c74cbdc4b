#pragma once
// The one owner of a running game. Constructing a Game builds everything over a new World in the
// start-up order below, up to and including the first frame; destroying it tears the steps down
// in reverse, so that nothing of one game (record, tuning, managers, canvases, services, store)
// survives into the next one in the same process. One Game at a time.
//
// Start-up steps, in order (each recorded in StartupTrace under these names):
//   DataDirLock    the data directory's lock (one game per directory; not taken for a store in
//                  memory); when another running game holds it, the constructor throws
//                  DataDirectoryInUse, whose what() is the one line for the player
//   World          the world on the chosen clock, its input, store flush and quit-signal systems;
//                  the log level, screen size, system-clock offset and random seed of this game
//   DataDirectory  the data root (created)
//   Prefs          the preference store: a file in the data root, or memory
//   Resources      the resource roots
//   Stats          the player record, loaded
//   GlobalConfig   the tuning, loaded (the remote address override applied); the world reads
//                  its swipe threshold from it
//   VextAd         the ad facade's runtime start hook, over the house-ad network
//   VextAnalytics  the analytics facade's runtime start hook
//   VextVideoCache the cross-promotion video cache's runtime start hook
//   Scene          the authored scene; every manager registers; the play's and the meta-game's
//                  interfaces to the screens and the controller connected
//   ApplicationManager  the application controller's creation step
//   Resume         the engine reports the application as resumed, once
//   FirstFrame     the first frame runs
//
// After construction the caller steps the world (World().Step(), RunFor, or a main loop until
// QuitRequested); the Game never steps it on its own.

#include "sdk/ads/HouseAdSettings.h"

#include "engine/app/DataDirLock.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}
namespace ads {
class HouseAdNetwork;
}
namespace analytics {
class AnalyticsService;
}

namespace Manager {

class Game;

/// Thrown by the Game's constructor when another running game holds the data directory; what()
/// says so in one line ("the game is already running on the data directory ..."). The executable
/// ends with its own exit code for it.
class DataDirectoryInUse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A start-up step of later work: `up` runs right after the step named `after` (after any earlier
/// step given the same slot); `down` runs in the reverse order at teardown.
struct GameStep {
    std::string name;
    std::string after;
    std::function<void(Game&)> up;
    std::function<void(Game&)> down;
};

struct GameOptions {
    /// The data root (store, logs, downloads); empty: the default search of engine::DataPaths.
    std::filesystem::path dataDirectory;
    /// Keeps the preference store in memory only. Also chosen when no data directory is given and
    /// the environment says FACADIA_PREFS=memory (the test suites).
    bool inMemoryStore = false;
    /// Resource roots, searched in order; empty: the engine's defaults.
    std::vector<std::filesystem::path> resourceRoots;
    /// Base address of the remote tuning document ("http://host:port/"); empty: the asset's.
    std::string configBaseAddress;
    /// Limits of the tuning request in seconds (tests that wait for a silent server make them
    /// short); none: the application's own.
    std::optional<double> configConnectTimeoutSeconds;
    std::optional<double> configTimeoutSeconds;
    /// Address of the analytics service's remote configuration; empty: none (never ready).
    std::string analyticsRemoteConfigUrl;
    /// House-ad network settings, applied first.
    ads::HouseAdSettings houseAdSettings;
    /// House-ad settings as the command line gives them ("fill=0,latency=0.2"), applied over
    /// `houseAdSettings`; a bad pair is logged and the rest applied.
    std::string houseAds;
    /// Seed of the shared random generator; none: from the clock.
    std::optional<std::uint32_t> seed;
    /// Moves the system clock by this many seconds for this game (a restart "later").
    std::int64_t clockOffsetSeconds = 0;
    /// Frames follow the real clock instead of a fixed step.
    bool realTimeClock = false;
    /// The fixed frame step in ticks (ignored on the real clock).
    engine::Ticks step = engine::FixedStepClock::kPlayStep;
    /// Screen size in pixels.
    int screenWidth = 1080;
    int screenHeight = 1920;
    engine::LogLevel logLevel = engine::LogLevel::Info;
    /// SIGTERM and SIGINT quit the game cleanly.
    bool quitOnSignals = true;
    /// Stops start-up after the step of this name (tests of one layer); empty: every step.
    std::string lastStep;
    /// The analytics service to use instead of the event log.
    std::function<std::unique_ptr<analytics::AnalyticsService>()> analyticsService;
    /// Steps of later work, each in its slot.
    std::vector<GameStep> steps;
};

class Game {
public:
    static constexpr std::string_view kDataDirLock = "DataDirLock";
    static constexpr std::string_view kWorld = "World";
    static constexpr std::string_view kDataDirectory = "DataDirectory";
    static constexpr std::string_view kPrefs = "Prefs";
    static constexpr std::string_view kResources = "Resources";
    static constexpr std::string_view kStats = "Stats";
    static constexpr std::string_view kGlobalConfig = "GlobalConfig";
    static constexpr std::string_view kVextAd = "VextAd";
    static constexpr std::string_view kVextAnalytics = "VextAnalytics";
    static constexpr std::string_view kVextVideoCache = "VextVideoCache";
    static constexpr std::string_view kScene = "Scene";
    static constexpr std::string_view kApplicationManager = "ApplicationManager";
    static constexpr std::string_view kResume = "Resume";
    static constexpr std::string_view kFirstFrame = "FirstFrame";

    /// Builds the game up to and including its first frame (or `options.lastStep`). Throws
    /// std::logic_error while another Game is alive, or for a step slotted after no known step.
    explicit Game(GameOptions options = {});
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    /// Tears down every step that ran, in reverse.
    ~Game();

    /// The game alive now, or null.
    static Game* Current();

    engine::World& World() { return *_world; }
    const GameOptions& Options() const { return _options; }
    /// The names of the start-up steps run, in order.
    const std::vector<std::string>& StartupTrace() const { return _trace; }
    /// The house-ad network the ad facade uses (null before the VextAd step).
    ads::HouseAdNetwork* HouseAds() const { return _houseAds; }

    /// Tells everything the application quits (the time stone, the store's flush).
    void Quit();
    /// Whether a quit was asked for (by Quit, a signal or the game itself).
    bool QuitRequested() const;

private:
    struct Step {
        std::string name;
        std::function<void()> up;
        std::function<void()> down;
        std::string slot;  // the step it follows, for later work's steps
    };
    std::vector<Step> Steps();
    void TearDown();

    GameOptions _options;
    std::unique_ptr<engine::World> _world;
    ads::HouseAdNetwork* _houseAds = nullptr;
    engine::DataDirLock _dataDirLock;
    std::vector<std::string> _trace;
    std::vector<std::function<void()>> _undo;  // of the steps that ran, in order
    engine::LogLevel _previousLogLevel = engine::LogLevel::Info;
};

}  // namespace Manager
