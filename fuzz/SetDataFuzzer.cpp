// Feeds arbitrary bytes to the configuration's SetData, the door through which the remote tuning
// document enters. Beyond not crashing, it checks what the game relies on afterwards: a refused
// document leaves the tree in force untouched; an accepted one has an entry in every list, colours
// in every game-play entry, and a saved copy that reads back to itself.

#include "engine/json/JsonUtility.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "game/config/ConfigResources.h"
#include "game/config/GlobalConfig.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Config::GlobalConfig;

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

constexpr const char* kAsset =
    R"({"version":1,"data":{"gamePlay":[{"availableColors":[{"r":1,"g":0.5,"b":0.25,"a":1}]}]}})";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    engine::Prefs::Use(engine::PrefsStore::InMemory());
    Orlem::ConfigResources::Override([](std::string_view path) -> std::optional<std::string> {
        if (path == "Configs/GlobalConfig") return std::string(kAsset);
        return std::nullopt;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    // Start every input from the same tree, with a rotation already moved on.
    if (!GlobalConfig::SetData("{}")) Broken("the empty document was refused");
    GlobalConfig::SetGroup(static_cast<std::int32_t>(size % 1000) * (size % 2 ? -7919 : 7919));
    GlobalConfig::Advertisement().mainBanner.ZoneId();

    const std::string before = engine::ToJson(GlobalConfig::CurrentData());
    if (!GlobalConfig::SetData(text)) {
        if (engine::ToJson(GlobalConfig::CurrentData()) != before) Broken("a refused document changed the tree");
        return 0;
    }
    const auto& data = GlobalConfig::CurrentData();
    if (data.gamePlay.empty() || data.WOF.empty() || data.rewards.empty() || data.advertises.empty() ||
        data.notification.empty())
        Broken("an accepted tree has an empty list");
    for (const auto& entry : data.gamePlay)
        if (entry.availableColors.empty()) Broken("a game-play entry has no colours");
    // Every accessor answers, whatever the group.
    GlobalConfig::GamePlay();
    GlobalConfig::WOF();
    GlobalConfig::Rewards();
    GlobalConfig::Notifications();
    GlobalConfig::Advertisement().levelFinishedInterstitial.ZoneId();

    const std::string saved = engine::Prefs::GetString(GlobalConfig::PrefsKey());
    if (saved != engine::ToJson(data)) Broken("the saved copy is not the tree in force");
    if (!GlobalConfig::SetData(saved)) Broken("the saved copy does not read back");
    if (engine::ToJson(GlobalConfig::CurrentData()) != saved) Broken("the saved copy reads back differently");
    return 0;
}
