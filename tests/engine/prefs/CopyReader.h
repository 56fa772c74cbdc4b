#pragma once
// Reading what a store's last good copy holds with SQLite alone, so that nothing is written beside it.

#include "engine/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace facadia::test {

/// The value under "stats" in the last good copy of the store `store`, or "(no copy)".
inline std::string RecordInCopy(const std::filesystem::path& store) {
    sqlite3* db = nullptr;
    std::string found = "(no copy)";
    const std::string uri = "file:" + engine::PrefsStore::LastGoodCopyOf(store).string() + "?mode=ro";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'stats'", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            found = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return found;
}

}  // namespace facadia::test
