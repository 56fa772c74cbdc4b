// One save of the player's record: a ~2 KB JSON text and a few integers, flushed as one durable
// transaction (WAL, synchronous=FULL). The figure to watch is the time per flush: about 0.3 ms on
// a local SSD. The store lives in the working directory (a real disk, not a RAM-backed /tmp) unless
// FACADIA_BENCH_DIR names another folder.
//
// BM_PrefsFlushRecord is the game's flush, whose last good copy is written at most once a minute
// (so almost never within a run of this benchmark); BM_PrefsFlushRecordWithCopy writes the copy
// on every flush, which is what a flush costs in the minute it falls due.

#include "engine/prefs/PrefsStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path BenchDir() {
    if (const char* dir = std::getenv("FACADIA_BENCH_DIR"); dir != nullptr && *dir != '\0') return dir;
    return std::filesystem::current_path() / "prefs-bench";
}

std::string Record(int n) {
    std::string json = "{\"currentLevel\":" + std::to_string(n) +
                       ",\"currentChallengingLevel\":3,\"gemCount\":" + std::to_string(n * 7) +
                       ",\"selectedSpongeId\":\"sponge_classic\",\"unlockedSponges\":[";
    for (int i = 0; json.size() < 2000; ++i) json += "\"sponge_" + std::to_string(i) + "\",";
    return json + "\"sponge_last\"],\"rated\":false}";
}

void FlushRecords(benchmark::State& state, bool copyEveryFlush) {
    const auto dir = BenchDir();
    std::filesystem::remove_all(dir);
    engine::PrefsStore::Options options;
    if (copyEveryFlush) options.backupInterval = std::chrono::milliseconds(0);
    auto store = engine::PrefsStore::Open(dir / "prefs.db", options);
    if (!store->IsPersistent()) {
        state.SkipWithError("the store could not be opened");
        return;
    }
    const std::string records[2] = {Record(1), Record(2)};
    int n = 0;
    for (auto _ : state) {
        ++n;
        store->SetString("stats", records[n & 1]);
        store->SetInt("GlobalConfig.Group", n & 3);
        store->SetInt("VextConfig.LevelGroup", n & 1);
        store->SetString("RTIME_leave", std::to_string(13'412'345'678LL + n));
        if (!store->Flush()) {
            state.SkipWithError("flush failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(records[0].size()));
    store.reset();
    std::filesystem::remove_all(dir);
}

void BM_PrefsFlushRecord(benchmark::State& state) { FlushRecords(state, false); }
BENCHMARK(BM_PrefsFlushRecord)->Unit(benchmark::kMicrosecond);

void BM_PrefsFlushRecordWithCopy(benchmark::State& state) { FlushRecords(state, true); }
BENCHMARK(BM_PrefsFlushRecordWithCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
