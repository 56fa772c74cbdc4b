#pragma once
// The player's saved progress: level counters, gems, the sponge skins owned and the one in use,
// and whether the game was rated. One live record per run, kept in memory; `Save` writes it under
// the preference key "stats" and flushes the store. A `Load` replaces the live record object, so
// callers reach it through `Instance()` every time and keep no reference across a reload.

#include "engine/json/JsonFields.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Config {

class Stats {
public:
    /// Preference key of the saved record.
    static constexpr std::string_view kPrefsKey = "stats";
    /// Where a saved text that could not be read is kept, so that nothing is silently destroyed.
    static constexpr std::string_view kUnreadableKey = "stats.unreadable";
    /// The packaged record a first run starts from.
    static constexpr std::string_view kDefaultResource = "Configs/DefaultStats";
    /// The highest level counter a record may hold; a record beyond it (or with a negative counter
    /// or balance) is damaged, and is kept aside like one that cannot be read.
    static constexpr std::int32_t kMaxLevel = 1'000'000;

    std::int32_t currentLevel = 0;
    std::int32_t currentChallengingLevel = 0;
    std::int32_t gemCount = 0;
    std::string selectedSpongeId;
    std::vector<std::string> unlockedSponges;
    bool rated = false;

    /// The live record, loaded on first use.
    static Stats& Instance();
    /// Replaces the live record with the stored one (first run: a copy of the default record,
    /// saved at once). Unsaved changes are lost.
    static void Load();
    /// Writes the live record under "stats" and flushes the store.
    static void Save();
    /// Selects `id` when it is owned (exact comparison); saves either way.
    static void ChangeSelectedSponge(std::string_view id);
    /// Appends `id` to the owned skins (duplicates allowed), selects it and saves.
    static void UnlockSponge(std::string_view id);

    /// Forgets the live record, so that the next use loads again (tests, tools).
    static void Unload();

    bool operator==(const Stats&) const = default;

    static constexpr auto JsonFields() {
        return engine::JsonFieldList(engine::JsonField("currentLevel", &Stats::currentLevel),
                                     engine::JsonField("currentChallengingLevel", &Stats::currentChallengingLevel),
                                     engine::JsonField("gemCount", &Stats::gemCount),
                                     engine::JsonField("selectedSpongeId", &Stats::selectedSpongeId),
                                     engine::JsonField("unlockedSponges", &Stats::unlockedSponges),
                                     engine::JsonField("rated", &Stats::rated));
    }

    /// Why this record cannot be the player's (a counter or the balance out of range), or empty.
    std::string OutOfRange() const;

private:
    static std::unique_ptr<Stats> FromDefaultResource();
    static std::unique_ptr<Stats> _instance;
};

}  // namespace Config
