#include "GameHost.h"

#include "game/app/SceneBuilder.h"
#include "game/app/Utility.h"
#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/services/VextAd.h"
#include "game/services/VextAnalytics.h"

#include "sdk/ads/HouseAdNetwork.h"
#include "sdk/analytics/EventLogAnalytics.h"

#include "engine/app/DataPaths.h"
#include "engine/app/QuitSignals.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/time/SystemClock.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"

namespace facadia::app {
namespace {

// The real clock moved by a fixed number of seconds, so a run can start "ten minutes later".
class OffsetSystemClock final : public engine::SystemClock {
public:
    explicit OffsetSystemClock(double seconds) : _offset(static_cast<std::int64_t>(seconds * 1e7)) {}
    std::int64_t UtcFileTime() const override { return _real.UtcFileTime() + _offset; }
    std::int64_t LocalTicks() const override { return _real.LocalTicks() + _offset; }

private:
    engine::RealSystemClock _real;
    std::int64_t _offset;
};

}  // namespace

struct GameHost::Impl {
    std::unique_ptr<OffsetSystemClock> clock;
};

std::unique_ptr<GameHost> GameHost::Create(const AppOptions& options, ExitCode& failure, std::string& why) {
    std::unique_ptr<GameHost> host(new GameHost());
    host->_impl = std::make_unique<Impl>();

    engine::Screen::SetSize(1080, 1920);
    if (!options.dataDir.empty()) engine::DataPaths::SetRoot(options.dataDir);
    if (!engine::DataPaths::EnsureDirectories()) {
        failure = ExitCode::BadOptions;
        why = "cannot create the data directory " + engine::DataPaths::Root().string();
        return nullptr;
    }
    if (options.clockOffsetSeconds != 0) {
        host->_impl->clock = std::make_unique<OffsetSystemClock>(options.clockOffsetSeconds);
        engine::SystemClock::Install(host->_impl->clock.get());
    }
    std::vector<std::filesystem::path> roots = options.resourceRoots;
    for (const auto& r : engine::Resources::DefaultRoots()) roots.push_back(r);
    engine::Resources::SetRoots(roots);
    Manager::Utility::Seed(options.seed);

    analytics::EventLogSettings analyticsSettings;
    analyticsSettings.remoteConfigUrl = options.analyticsConfigAddress;
    VextAnalytics::SetService(std::make_unique<analytics::EventLogAnalytics>(analyticsSettings));
    auto network = std::make_unique<ads::HouseAdNetwork>();
    if (!options.adSettings.empty()) network->settings.Apply(options.adSettings);
    VextAd::SetNetwork(std::move(network));

    host->_world = std::make_unique<engine::World>(std::make_unique<engine::FixedStepClock>(options.stepMicros));
    engine::World& world = *host->_world;
    engine::EventSystem::Install(world);
    engine::QuitSignals::Install();
    if (!options.configAddress.empty()) Config::GlobalConfig::Instance().address = options.configAddress;
    VextAd::OnRuntimeInitialized();
    VextAnalytics::OnRuntimeInitialized();
    Manager::SceneBuilder::Build(world.GetScene());
    world.Step();
    return host;
}

GameHost::~GameHost() {
    _world.reset();
    VextAd::SetNetwork(nullptr);
    VextAnalytics::SetService(nullptr);
    Config::Stats::Unload();
    Config::GlobalConfig::Unload();
    if (_impl && _impl->clock) engine::SystemClock::Install(nullptr);
}

}  // namespace facadia::app
