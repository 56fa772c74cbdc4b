// What a start applies from outside: a served tuning document and the saved record, given as one
// input with a NUL byte between them. Beyond not crashing, it checks what play relies on: the
// record in force is a record a game can reach (counters and balance in range), it saves and loads
// back to itself, and the rewards and prices worked out from the tuning in force are gem counts
// with no undefined arithmetic, however large the cells, the time away or the balance.

#include "FuzzCheck.h"

#include "engine/json/JsonUtility.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "game/app/ApplicationManager.h"
#include "game/config/ConfigResources.h"
#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/config/TuningLimits.h"

#include <climits>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

using facadia::fuzz::Broken;

namespace {

std::string ReadSource(const char* path) {
    std::ifstream in(std::string(FACADIA_FUZZ_SOURCE_DIR) + "/" + path);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string g_asset;
std::string g_defaultStats;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    g_asset = ReadSource("content/Resources/Configs/GlobalConfig.json");
    g_defaultStats = ReadSource("content/Resources/Configs/DefaultStats.json");
    if (g_asset.empty() || g_defaultStats.empty()) Broken("the shipped configuration is not there");
    Orlem::ConfigResources::Override([](std::string_view path) -> std::optional<std::string> {
        if (path == "Configs/GlobalConfig") return g_asset;
        if (path == Config::Stats::kDefaultResource) return g_defaultStats;
        return std::nullopt;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const std::size_t nul = input.find('\0');
    const std::string_view tuning = input.substr(0, nul);
    const std::string_view record = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

    engine::Prefs::Use(engine::PrefsStore::InMemory());
    Orlem::StaticConfigs::UnloadAll();
    Config::Stats::Unload();
    Config::GlobalConfig::SetData(tuning);
    if (!record.empty()) engine::Prefs::SetString(Config::Stats::kPrefsKey, record);

    Config::Stats::Load();
    const Config::Stats& stats = Config::Stats::Instance();
    if (!stats.OutOfRange().empty()) Broken("the record in force is out of range");
    const Config::Stats loaded = stats;
    Config::Stats::Save();
    Config::Stats::Load();
    if (!(Config::Stats::Instance() == loaded)) Broken("the record does not load back to itself");

    for (const int cells : {0, 1, 137, 100'000, INT_MAX}) {
        const std::int32_t reward = Manager::ApplicationManager::LevelReward(cells, cells % 1000);
        if (reward < 0) Broken("a level's reward is negative");
    }
    for (const std::int32_t away : {0, 59, 3600, INT_MAX}) {
        const std::int32_t gift = Manager::ApplicationManager::OfflineGiftFor(away);
        if (gift < 0 || gift > Config::TuningLimits::kMaxGems) Broken("an offline gift is out of range");
    }
    const auto& ads = Config::GlobalConfig::Advertisement();
    const std::int64_t multiplied = std::int64_t{Config::TuningLimits::kMaxGems} * ads.winMultiplyRewarded.reward;
    if (multiplied > INT32_MAX) Broken("a multiplied reward can pass a gem count");
    engine::Prefs::Use(nullptr);
    return 0;
}
