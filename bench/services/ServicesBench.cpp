// What the services cost the frame: one analytics event appended to the event log (a file open,
// write and close each time, so nothing is lost on a crash), and one deferred answer of the ad
// facade from call to delivery.

#include "game/app/Game.h"
#include "game/config/Segment.h"
#include "game/services/VextAd.h"
#include "sdk/analytics/EventLogAnalytics.h"

#include "engine/log/Log.h"
#include "support/TempDir.h"
#include "engine/scene/World.h"
#include "support/TestWorld.h"

#include <benchmark/benchmark.h>

namespace {

void BM_EventLogAppend(benchmark::State& state) {
    facadia::test::TempDir dir;
    analytics::EventLogSettings settings;
    settings.logFile = dir / "events.jsonl";
    analytics::EventLogAnalytics service(settings);
    service.SetCustomDimension(1, "group_2");
    service.SetCustomDimension(2, "Google");
    int level = 0;
    for (auto _ : state) {
        service.AddProgressionEvent(analytics::ProgressionStatus::Complete, "Levels", "0", std::to_string(++level), 3);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EventLogAppend);

void BM_AdRequestAlreadyLoaded(benchmark::State& state) {
    facadia::test::TempDir dir;
    Manager::GameOptions options;
    options.dataDirectory = dir.Path();
    options.inMemoryStore = true;
    options.quitOnSignals = false;
    options.step = engine::FixedStepClock::kTestStep;
    options.logLevel = engine::LogLevel::Warning;  // the facade's fixed debug lines
    options.lastStep = Manager::Game::kVextAd;
    Manager::Game game(std::move(options));
    engine::World* world = &game.World();
    Config::Segment placement;
    placement.zones = {"zone"};
    placement.ResponseZone = "zone";
    int answers = 0;
    for (auto _ : state) {
        VextAd::Interstitial::Request(placement, [&](bool ok) { answers += ok; });
        world->RunFrames(facadia::test::FramesFor(0.1));
    }
    benchmark::DoNotOptimize(answers);
    state.counters["frames/answer"] = static_cast<double>(facadia::test::FramesFor(0.1));
}
BENCHMARK(BM_AdRequestAlreadyLoaded)->Unit(benchmark::kMicrosecond);

}  // namespace
