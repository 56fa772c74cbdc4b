/*
 * Brings a game up and down as a list of named steps, with an undo beside those that need one.
 * Steps() lays out the built-in list, then the constructor slots in the caller's extra steps and
 * runs the result in order, stacking the undo of a step before its action runs. TearDown() pops
 * that stack, so the destructor and a start-up that fails midway share one way back. Much of what
 * the steps fill is process-wide rather than held in the Game, which is why ForgetProcessState()
 * runs both before the first step and after the last undo.
 */
#include "game/app/Game.h"

#include "game/app/ApplicationManager.h"
#include "game/app/SceneBuilder.h"
#include "game/app/ViewManager.h"
#include "game/base/Utility.h"
#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/meta/RewardHandler.h"
#include "game/puzzle/GameManager.h"
#include "game/services/VextAd.h"
#include "game/services/VextAnalytics.h"
#include "game/services/VextVideoCache.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "sdk/analytics/EventLogAnalytics.h"
#include "sdk/attribution/JavaBridge.h"

#include "engine/app/DataPaths.h"
#include "engine/app/QuitSignals.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsFlushSystem.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/resources/Resources.h"
#include "engine/time/SystemClock.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace Manager {
namespace {

Game* g_current = nullptr;

// The size a screen has before any game or window sets it.
constexpr int kReferenceWidth = 1080;
constexpr int kReferenceHeight = 1920;

// The DataDirLock, DataDirectory and Prefs steps each ask this and must get the same answer.
// `inMemoryStore` wins over everything; the environment counts only when no data directory is
// given, so FACADIA_PREFS=memory together with a named directory still opens a file store.
bool MemoryStoreAsked(const GameOptions& options) {
    if (options.inMemoryStore) return true;
    const char* mode = std::getenv("FACADIA_PREFS");
    return options.dataDirectory.empty() && mode != nullptr && std::string_view(mode) == "memory";
}

// What one game's managers leave in static fields that are not instance fields (those clear
// themselves when their object goes).
void ForgetSharedPlayState() {
    GameManager::currentLevelIsChallenging = false;
    GameManager::challenginglevelIsRuning = false;
    GameManager::_currentLevelNum = 0;
    RewardHandler::rewardedVideoRequestCancelled = false;
}

// Everything process-wide that a game fills, back to how a process starts: run before a game is
// built (whatever ran before it in this process) and after it is torn down (whatever steps ran).
void ForgetProcessState() {
    VextAnalytics::OnRuntimeShutdown();
    attribution::JavaBridge::Install(nullptr);
    VextAd::OnRuntimeShutdown();
    Orlem::StaticConfigs::UnloadAll();
    Config::Stats::Unload();
    engine::Resources::SetRoots(engine::Resources::DefaultRoots());
    engine::Resources::ClearCache();
    if (engine::Prefs::IsOpen()) engine::Prefs::Use(nullptr);
    engine::DataPaths::SetRoot({});
    ForgetSharedPlayState();
    engine::SystemClock::SetOffsetSeconds(0);
    engine::Screen::SetSize(kReferenceWidth, kReferenceHeight);
}

}  // namespace

Game* Game::Current() { return g_current; }

Game::Game(GameOptions options) : _options(std::move(options)) {
    // Tested before anything is touched: ForgetProcessState() further down would otherwise wipe
    // the state the running game depends on.
    if (g_current != nullptr) throw std::logic_error("Game: another game is still running in this process");
    std::vector<Step> steps = Steps();
    // Later work's steps go into their slots before anything runs, so a bad slot builds nothing.
    for (GameStep& extra : _options.steps) {
        // The search also sees extra steps inserted by earlier rounds, so a step may name an
        // earlier extra step as the one it follows.
        auto slot = std::find_if(steps.begin(), steps.end(), [&](const Step& s) { return s.name == extra.after; });
        if (slot == steps.end())
            throw std::logic_error("Game: the step '" + extra.name + "' follows '" + extra.after +
                                   "', which is no start-up step");
        // Keeps extra steps of one slot in the order given. With A and B both after Stats, A goes
        // in first; for B the loop passes A, whose slot is also Stats, giving Stats, A, B,
        // GlobalConfig. Built-in steps have an empty slot and so end the loop.
        ++slot;
        while (slot != steps.end() && slot->slot == extra.after) ++slot;
        auto up = extra.up;
        auto down = extra.down;
        // The wrappers hand the running Game to the caller's functions, and either function may be
        // left empty.
        steps.insert(slot, Step{extra.name, [this, up] { if (up) up(*this); }, [this, down] { if (down) down(*this); },
                                extra.after});
    }
    // Set before any step runs, so that code called from a step already finds this game through
    // Current().
    g_current = this;
    _previousLogLevel = engine::Log::Level();
    ForgetProcessState();
    try {
        for (Step& step : steps) {
            _trace.push_back(step.name);
            // Stacked before `up` runs, so a step that throws halfway is undone too. If Stats
            // throws, its own undo runs first, then those of Resources, Prefs and the steps before
            // them. An undo must therefore cope with a step that did only part of its work.
            _undo.push_back(std::move(step.down));
            step.up();
            // Compared after the step has run, so the named step is included. A name that matches
            // no step, like an empty one, lets the whole list run.
            if (step.name == _options.lastStep) break;
        }
    } catch (...) {
        // C++ does not run the destructor of an object whose constructor throws, so the steps done
        // so far have to be undone here.
        TearDown();
        throw;
    }
}

Game::~Game() { TearDown(); }

void Game::TearDown() {
    while (!_undo.empty()) {
        std::function<void()> down = std::move(_undo.back());
        // Taken off the stack before it is called, so that no undo can run twice.
        _undo.pop_back();
        // ApplicationManager, Resume and FirstFrame are added with a null undo, which arrives here
        // as an empty function.
        if (down) down();
    }
    ForgetProcessState();
    // Restored after the undos, so what they log is still filtered by this game's level.
    engine::Log::SetLevel(_previousLogLevel);
    if (g_current == this) g_current = nullptr;
}

std::vector<Game::Step> Game::Steps() {
    std::vector<Step> steps;
    auto add = [&steps](std::string_view name, std::function<void()> up, std::function<void()> down) {
        steps.push_back(Step{std::string(name), std::move(up), std::move(down), {}});
    };
    // First, so that a second game on the same directory builds nothing and writes nothing.
    add(kDataDirLock,
        [this] {
            if (MemoryStoreAsked(_options)) return;  // saves nothing: no other game to fear
            // The DataDirectory step has not run yet, so the directory is taken from the options;
            // with none given, Root() answers from the root that ForgetProcessState() has just
            // reset.
            const std::filesystem::path root =
                _options.dataDirectory.empty() ? engine::DataPaths::Root() : _options.dataDirectory;
            // As the first step it is undone last: the lock is released only after the undos of
            // the store and the world have run, so another game cannot take the directory while
            // this one still uses it.
            _dataDirLock = engine::DataDirLock::Acquire(root);
            switch (_dataDirLock.GetResult()) {
            case engine::DataDirLock::Result::Held:
                break;
            case engine::DataDirLock::Result::HeldElsewhere:
                engine::Log::Error("Game: {}", _dataDirLock.Message());
                // Leaves through the constructor's catch block, which resets the process state
                // before the caller sees the exception; no world has been made by then.
                throw DataDirectoryInUse(_dataDirLock.Message());
            case engine::DataDirLock::Result::Unavailable:
                // A directory that takes no lock file takes no saves either.
                engine::Log::Warning("Game: {}; going on without it", _dataDirLock.Message());
                break;
            }
        },
        [this] { _dataDirLock.Release(); });
    add(kWorld,
        [this] {
            engine::Log::SetLevel(_options.logLevel);
            engine::Screen::SetSize(_options.screenWidth, _options.screenHeight);
            engine::SystemClock::SetOffsetSeconds(_options.clockOffsetSeconds);
            Utility::Seed(_options.seed);
            std::unique_ptr<engine::FrameClock> clock;
            if (_options.realTimeClock)
                clock = std::make_unique<engine::RealClock>();
            else
                clock = std::make_unique<engine::FixedStepClock>(_options.step);
            _world = std::make_unique<engine::World>(std::move(clock));
            engine::EventSystem::Install(*_world);
            if (_options.quitOnSignals) {
                engine::QuitSignals::Reset();
                engine::QuitSignals::Install();
                _world->AddSystem<engine::QuitOnSignalSystem>(engine::FramePhase::Input);
            }
            // Systems hear a pause or quit after the components, so what they wrote is saved.
            _world->AddSystem<engine::PrefsFlushSystem>(engine::FramePhase::Late);
        },
        [this] {
            // The undos of later steps have already run, so objects, services and store are gone,
            // and nothing the world destroys here may count on them.
            _world.reset();
            if (_options.quitOnSignals) engine::QuitSignals::Uninstall();
        });
    add(kDataDirectory,
        [this] {
            engine::DataPaths::SetRoot(_options.dataDirectory);
            // Directories are left uncreated only for a memory store with no directory named. A
            // memory store with a named directory still gets them, as other files may go there.
            if (!MemoryStoreAsked(_options) || !_options.dataDirectory.empty())
                engine::DataPaths::EnsureDirectories();
        },
        [] { engine::DataPaths::SetRoot({}); });
    add(kPrefs,
        [this] {
            // The file's path lies under the data root, so this step has to come after
            // DataDirectory.
            if (MemoryStoreAsked(_options))
                engine::Prefs::Use(engine::PrefsStore::InMemory());
            else
                engine::Prefs::Use(engine::PrefsStore::Open(engine::DataPaths::PrefsFile()));
        },
        [] { engine::Prefs::Use(nullptr); });
    add(kResources,
        [this] {
            engine::Resources::SetRoots(_options.resourceRoots.empty() ? engine::Resources::DefaultRoots()
                                                                      : _options.resourceRoots);
            // The cache goes whenever the roots change, or a resource loaded from the old roots
            // could be served in place of the new one.
            engine::Resources::ClearCache();
        },
        [] {
            engine::Resources::SetRoots(engine::Resources::DefaultRoots());
            engine::Resources::ClearCache();
        });
    add(kStats, [] { Config::Stats::Load(); }, [] { Config::Stats::Unload(); });
    add(kGlobalConfig,
        [this] {
            Config::GlobalConfig& config = Config::GlobalConfig::Instance();
            if (!_options.configBaseAddress.empty()) config.address = _options.configBaseAddress;
            // Every swipe, a finger's or one the game makes itself, is read against the tuning
            // in force, which a fetched document may change.
            engine::InputSystem::Ensure(*_world).FeedSwipeThreshold(
                [] { return Config::GlobalConfig::GamePlay().touchCatcherThreshold; });
        },
        [this] {
            // The callback is removed before the tuning it reads is unloaded. This needs the
            // world, whose own undo comes later.
            engine::InputSystem::Ensure(*_world).FeedSwipeThreshold(nullptr);
            Config::GlobalConfig::Unload();
        });
    add(kVextAd,
        [this] {
            auto network = std::make_unique<ads::HouseAdNetwork>(_options.houseAdSettings);
            // The string is applied over the settings passed to the constructor, and a failure is
            // only logged. Reseed() comes after it and so works with the final settings.
            if (!_options.houseAds.empty() && !network->settings.Apply(_options.houseAds))
                engine::Log::Error("Game: house-ad settings '{}' were not all applied", _options.houseAds);
            network->Reseed();
            // VextAd takes ownership on the next line and leaves `network` null, so the plain
            // pointer for HouseAds() must be taken first.
            _houseAds = network.get();
            VextAd::SetNetwork(std::move(network));
            VextAd::OnRuntimeInitialized();
        },
        [this] {
            VextAd::OnRuntimeShutdown();
            _houseAds = nullptr;
        });
    add(kVextAnalytics,
        [this] {
            // A supplied factory replaces the event log altogether, and `analyticsRemoteConfigUrl`
            // is then not used.
            if (_options.analyticsService) {
                VextAnalytics::SetService(_options.analyticsService());
            } else {
                analytics::EventLogSettings settings;
                settings.remoteConfigUrl = _options.analyticsRemoteConfigUrl;
                VextAnalytics::SetService(std::make_unique<analytics::EventLogAnalytics>(settings));
            }
            VextAnalytics::OnRuntimeInitialized();
        },
        [] {
            VextAnalytics::OnRuntimeShutdown();
            attribution::JavaBridge::Install(nullptr);
        });
    add(kVextVideoCache, [] { VextVideoCache::OnRuntimeInitialized(); },
        [] {
            // Both values are static, so one set during this game would carry over into the next.
            VextVideoCache::maxVideoBytes = VextVideoCache::kDefaultMaxVideoBytes;
            VextVideoCache::freeBytes = nullptr;
        });
    add(kScene,
        [this] {
            // The play and the meta-game reach the screens and the controller through the
            // interfaces their modules own; these are the ones this scene registers.
            PlayScreens::Connect([]() -> PlayScreens* { return ViewManager::Instance; });
            MetaScreens::Connect([]() -> MetaScreens* { return ViewManager::Instance; });
            PlayShell::Connect([]() -> PlayShell* { return ApplicationManager::instance; });
            MetaShell::Connect([]() -> MetaShell* { return ApplicationManager::instance; });
            // The lookups connected above read the instance at each call rather than now, so they
            // can be in place before the objects exist and serve code that runs during the build.
            SceneBuilder::BuildScene(_world->GetScene());
        },
        [this] {
            // Every object goes now, while the record, the tuning and the services its
            // OnDestroy may reach are still this game's.
            _world->GetScene().DestroyAllNow();
            // Disconnected only once the objects are gone, since an OnDestroy may still ask for
            // these interfaces.
            PlayScreens::Connect(nullptr);
            MetaScreens::Connect(nullptr);
            PlayShell::Connect(nullptr);
            MetaShell::Connect(nullptr);
        });
    add(kApplicationManager,
        [this] {
            ApplicationManager::Settings settings;
            // Each limit falls back by itself: setting only `configTimeoutSeconds` to 0.5 leaves
            // the connect limit at the default in Settings.
            settings.configConnectTimeoutSeconds = _options.configConnectTimeoutSeconds.value_or(settings.configConnectTimeoutSeconds);
            settings.configTimeoutSeconds = _options.configTimeoutSeconds.value_or(settings.configTimeoutSeconds);
            // Needs no undo of its own, because the Scene step's undo destroys all objects in the
            // same scene.
            SceneBuilder::BuildApplication(_world->GetScene(), settings);
        },
        nullptr);
    add(kResume, [this] { _world->Pause(false); }, nullptr);
    add(kFirstFrame, [this] { _world->Step(); }, nullptr);
    return steps;
}

void Game::Quit() {
    // Only passes the request on; the steps stay up until the Game is destroyed. There is no world
    // when start-up stopped at DataDirLock, and then this does nothing.
    if (_world) _world->Quit();
}

bool Game::QuitRequested() const { return _world && _world->QuitRequested(); }

}  // namespace Manager
