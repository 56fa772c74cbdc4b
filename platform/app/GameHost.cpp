#include "GameHost.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <stdexcept>

namespace facadia::app {

Manager::GameOptions GameHost::GameOptionsFor(const AppOptions& options) {
    Manager::GameOptions game;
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

std::unique_ptr<GameHost> GameHost::Create(const AppOptions& options, ExitCode& failure, std::string& why) {
    std::unique_ptr<GameHost> host(new GameHost());
    try {
        host->_game = std::make_unique<Manager::Game>(GameOptionsFor(options));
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
