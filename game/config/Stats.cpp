#include "game/config/Stats.h"

#include "engine/json/JsonUtility.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/config/ConfigResources.h"

#include <algorithm>
#include <climits>

namespace Config {

std::unique_ptr<Stats> Stats::_instance;

Stats& Stats::Instance() {
    if (!_instance) Load();
    return *_instance;
}

void Stats::Unload() { _instance.reset(); }

std::unique_ptr<Stats> Stats::FromDefaultResource() {
    auto record = std::make_unique<Stats>();
    std::optional<std::string> text = Orlem::ConfigResources::LoadText(kDefaultResource);
    if (!text) {
        engine::Log::Error("There is no 'DefaultStats' in Resources/Configs");
    } else {
        engine::ApplyJson(*text, *record, kDefaultResource);
    }
    return record;
}

void Stats::Load() {
    if (engine::Prefs::HasKey(kPrefsKey)) {
        const std::string stored = engine::Prefs::GetString(kPrefsKey);
        engine::Log::Info("{}", stored);
        auto record = std::make_unique<Stats>();
        std::string why;
        if (engine::ApplyJson(stored, *record, kPrefsKey)) {
            why = record->OutOfRange();
            if (why.empty()) {
                _instance = std::move(record);
                return;
            }
        }
        // A record that cannot be read would start at a level that does not exist and be saved
        // over at once; start as a new player instead, keeping the text for anyone who can mend it.
        engine::Log::Error("The saved record under '{}' cannot be read{}; it is kept under '{}' and the "
                           "default record is used",
                           kPrefsKey, why.empty() ? std::string() : " (" + why + ")", kUnreadableKey);
        engine::Prefs::SetString(kUnreadableKey, stored);
    }
    _instance = FromDefaultResource();
    Save();
}

std::string Stats::OutOfRange() const {
    const struct {
        const char* name;
        std::int32_t value;
        std::int32_t most;
    } counters[] = {
        {"currentLevel", currentLevel, kMaxLevel},
        {"currentChallengingLevel", currentChallengingLevel, kMaxLevel},
        {"gemCount", gemCount, INT32_MAX},
    };
    for (const auto& c : counters)
        if (c.value < 0 || c.value > c.most) return fmt::format("{} is {}, outside 0..{}", c.name, c.value, c.most);
    return {};
}

void Stats::Save() {
    engine::Prefs::SetString(kPrefsKey, engine::ToJson(Instance()));
    engine::Prefs::Save();
}

void Stats::ChangeSelectedSponge(std::string_view id) {
    Stats& stats = Instance();
    const auto& owned = stats.unlockedSponges;
    if (std::find(owned.begin(), owned.end(), id) != owned.end()) stats.selectedSpongeId = std::string(id);
    Save();
}

void Stats::UnlockSponge(std::string_view id) {
    // The id may be one of the record's own: copy it before the list can move its strings.
    const std::string owned(id);
    engine::Log::Info("Unlocking {} Sponge", owned);
    Instance().unlockedSponges.push_back(owned);
    ChangeSelectedSponge(owned);
    Save();
}

}  // namespace Config
