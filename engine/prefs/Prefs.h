#pragma once
// The game's preference store: one PrefsStore for the process, reached through static operations.
//
// It opens the file in the data root (DataPaths::PrefsFile) on first use, or keeps everything in
// memory when the environment says FACADIA_PREFS=memory (the test suites, so that no test reads
// or writes the player's real store). Values live in memory;
// Save writes them durably. A game's world also saves after the application's pause and quit
// callbacks (PrefsFlushSystem, added by the game's owner), so plain Set calls survive a quit.

#include "engine/prefs/PrefsStore.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    /// Whether a value is stored under `key`.
    static bool HasKey(std::string_view key);
    /// The integer under `key`, or `fallback`.
    static std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0);
    /// The string under `key`, or `fallback`.
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    /// Stores an integer under `key` (in memory until the next Save).
    static void SetInt(std::string_view key, std::int32_t value);
    /// Stores a string under `key` (in memory until the next Save).
    static void SetString(std::string_view key, std::string_view value);
    /// Removes `key`.
    static void DeleteKey(std::string_view key);
    /// Writes every change to permanent storage now; false (logged) when it could not.
    static bool Save();

    /// The process's store, opened on first use.
    static PrefsStore& Store();
    /// Replaces the process's store (the old one is saved first, when open); null closes it.
    static void Use(std::unique_ptr<PrefsStore> store);
    /// Whether a store is open (Save on a store never opened does not open one).
    static bool IsOpen();
};

}  // namespace engine
