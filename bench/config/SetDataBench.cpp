// Applying the remote tuning document: the shipped sample (what every start does), and one long
// list to show how the cost grows with the number of entries. No target: the document is applied
// once per run, behind the splash.

#include "game/app/Game.h"
#include "game/config/GlobalConfig.h"

#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

using Config::GlobalConfig;

// A game built as far as its tuning: what SetData needs, and nothing that runs frames.
struct Tuning {
    Tuning() {
        Manager::GameOptions options;
        options.dataDirectory = dir.Path();
        options.inMemoryStore = true;
        options.quitOnSignals = false;
        options.logLevel = engine::LogLevel::Off;
        options.lastStep = Manager::Game::kGlobalConfig;
        game = std::make_unique<Manager::Game>(std::move(options));
    }
    facadia::test::TempDir dir;
    std::unique_ptr<Manager::Game> game;
};

void BM_SetDataSample(benchmark::State& state) {
    Tuning tuning;
    std::ifstream in(std::string(FACADIA_SOURCE_DIR) + "/content/remote/1/config.txt", std::ios::binary);
    const std::string document(std::istreambuf_iterator<char>(in), {});
    if (document.empty()) state.SkipWithError("no sample document");
    for (auto _ : state) benchmark::DoNotOptimize(GlobalConfig::SetData(document));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_SetDataSample)->Unit(benchmark::kMicrosecond);

void BM_SetDataLongList(benchmark::State& state) {
    Tuning tuning;
    std::string document = R"({"rewards":[)";
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        if (i > 0) document += ',';
        document += R"({"paintedCellBias":)";
        document += std::to_string(i);
        document += '}';
    }
    document += "]}";
    for (auto _ : state) benchmark::DoNotOptimize(GlobalConfig::SetData(document));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SetDataLongList)->RangeMultiplier(4)->Range(64, 16384)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
