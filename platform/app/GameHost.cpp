#include "GameHost.h"

#include "LazyVideoBackend.h"

#include "sdk/notifications/DesktopNotificationFacility.h"
#include "sdk/notifications/NotificationFacility.h"
#include "sdk/store/StorePage.h"

#include "engine/log/Log.h"
#include "engine/video/VideoSystem.h"
#include "engine/resources/Resources.h"

#include <stdexcept>

namespace facadia::app {

Manager::GameOptions GameHost::GameOptionsFor(const AppOptions& options, bool windowed) {
    Manager::GameOptions game;
    // Videos: decoded for the window; headless runs read only each clip's real length, so the
    // cross-promotion panel still plays for as long as its clip lasts.
    // The decoder is loaded with the first clip opened.
    game.steps.push_back({"Video", std::string(Manager::Game::kWorld),
                          [windowed](Manager::Game& g) {
                              engine::VideoSystem::Install(g.World(), std::make_shared<LazyVideoBackend>(windowed));
                          },
                          nullptr});
    // Reminders reach the desktop only from the window: a script, an autoplay or a CI run must
    // not leave timers behind on the machine; headless runs keep them in the game's record.
    if (windowed)
        game.steps.push_back({"Notifications", std::string(Manager::Game::kDataDirectory),
                              [](Manager::Game&) {
                                  notifications::NotificationFacility::Install(
                                      std::make_unique<notifications::DesktopNotificationFacility>());
                              },
                              [](Manager::Game&) { notifications::NotificationFacility::Install(nullptr); }});
    // The rate prompt's review page opens in the browser only from the window; headless runs
    // record the request, so no run without a player starts a browser.
    if (windowed)
        game.steps.push_back({"StorePage", std::string(Manager::Game::kDataDirectory),
                              [](Manager::Game&) { store::StorePage::Install(std::make_unique<store::SystemStorePage>()); },
                              [](Manager::Game&) { store::StorePage::Install(nullptr); }});
    // The window runs on the wall clock; headless runs step the simulated one.
    game.realTimeClock = windowed;
    game.dataDirectory = options.dataDir;
    if (!options.resourceRoots.empty()) {
        game.resourceRoots = options.resourceRoots;
        for (const auto& root : engine::Resources::DefaultRoots()) game.resourceRoots.push_back(root);
    }
    game.configBaseAddress = options.configAddress;
    game.analyticsRemoteConfigUrl = options.analyticsConfigAddress;
    game.houseAds = options.adSettings;
    game.seed = options.seed;
    game.clockOffsetSeconds = options.clockOffsetSeconds;
    game.step = options.stepMicros;
    engine::LogLevel level = engine::LogLevel::Warning;
    engine::Log::ParseLevel(options.logLevel, level);
    game.logLevel = level;
    return game;
}

std::unique_ptr<GameHost> GameHost::Create(const AppOptions& options, bool windowed, ExitCode& failure,
                                           std::string& why) {
    std::unique_ptr<GameHost> host(new GameHost());
    try {
        host->_game = std::make_unique<Manager::Game>(GameOptionsFor(options, windowed));
    } catch (const Manager::DataDirectoryInUse& e) {
        failure = ExitCode::DataDirInUse;
        why = e.what();
        return nullptr;
    } catch (const std::exception& e) {
        failure = ExitCode::Aborted;
        why = e.what();
        engine::Log::Error("facadia: the game could not start: {}", why);
        return nullptr;
    }
    return host;
}

}  // namespace facadia::app
