#include "engine/prefs/PrefsStore.h"

#include "engine/log/Log.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

constexpr int kBusyTimeoutMs = 1000;  // only ever waits for a second copy of the game

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Codes that say the file itself is no store we can use: it is set aside. Anything else (busy,
// locked, I/O, full, read-only) may pass, and the file is kept.
bool MeansUnusable(int code) {
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_ERROR:  // the schema is not ours: a missing column, a view named prefs...
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
        return true;
    default:
        return false;
    }
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// Renames the store and its journal files to "<name>.broken-<stamp>[-n]".
bool SetAside(const std::filesystem::path& file) {
    const std::string stamp = UtcStamp();
    std::filesystem::path target;
    for (int n = 0;; ++n) {
        target = file.string() + (n == 0 ? fmt::format(".broken-{}", stamp) : fmt::format(".broken-{}-{}", stamp, n));
        if (!Exists(target)) break;
    }
    std::error_code ec;
    if (Exists(file)) {
        std::filesystem::rename(file, target, ec);
        if (ec) {
            Log::Error("Prefs: cannot set aside '{}': {}", file.string(), ec.message());
            return false;
        }
    }
    // A journal left from the old file must not be replayed into the fresh one.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path journal = file;
        journal += suffix;
        if (!Exists(journal)) continue;
        std::filesystem::path journalTarget = target;
        journalTarget += suffix;
        std::filesystem::rename(journal, journalTarget, ec);
        if (ec) {
            std::filesystem::remove(journal, ec);
            if (ec) {
                Log::Error("Prefs: cannot move '{}' away: {}", journal.string(), ec.message());
                return false;
            }
        }
    }
    Log::Error("Prefs: the store '{}' could not be used; it was set aside as '{}' and a fresh store is used",
               file.string(), target.string());
    return true;
}

// One statement, stepped to the end; the first result column of the first row goes to `first`.
int Run(sqlite3* db, const char* sql, std::string* first = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool gotFirst = false;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first != nullptr && !gotFirst) {
            const auto* text = sqlite3_column_text(stmt, 0);
            *first = text ? reinterpret_cast<const char*>(text) : "";
            gotFirst = true;
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return false;
    return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC) ==
           SQLITE_OK;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& file) {
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    store->_file = file;
    OpenResult result = store->TryOpen();
    if (result == OpenResult::Unusable && SetAside(file)) result = store->TryOpen();
    if (result != OpenResult::Ok) {
        Log::Error("Prefs: '{}' is not available; preferences are kept in memory only this run",
                   file.string());
    }
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::InMemory() { return std::unique_ptr<PrefsStore>(new PrefsStore()); }

PrefsStore::~PrefsStore() { Close(); }

void PrefsStore::Close() {
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    _upsert = _delete = nullptr;
    if (_db != nullptr) sqlite3_close_v2(_db);
    _db = nullptr;
}

PrefsStore::OpenResult PrefsStore::TryOpen() {
    Close();
    _values.clear();

    std::error_code ec;
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
    if (ec) {
        Log::Error("Prefs: cannot create the folder of '{}': {}", _file.string(), ec.message());
        return OpenResult::Unavailable;
    }

    auto fail = [&](int rc, const char* step) {
        const std::string reason = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        Log::Error("Prefs: {} of '{}' failed: {}", step, _file.string(), reason);
        // CANTOPEN on a path that does not exist is the folder's fault: nothing to set aside.
        const bool unusable = MeansUnusable(rc) && ((rc & 0xff) != SQLITE_CANTOPEN || Exists(_file));
        Close();
        _values.clear();
        return unusable ? OpenResult::Unusable : OpenResult::Unavailable;
    };

    int rc = sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "opening");
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);

    std::string check;
    if ((rc = Run(_db, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc, "checking");
    if (check != "ok") {
        Log::Error("Prefs: '{}' is damaged: {}", _file.string(), check);
        return fail(SQLITE_CORRUPT, "checking");
    }
    if ((rc = Run(_db, kSchema)) != SQLITE_OK) return fail(rc, "creating the table");

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(_db, "SELECT key, value FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "reading");
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_type(select, 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(select, 1);
            if (v < INT32_MIN || v > INT32_MAX) {
                Log::Error("Prefs: '{}' holds {}, beyond a 32-bit integer; the key is ignored", key, v);
                break;
            }
            _values.emplace(std::move(key), static_cast<std::int32_t>(v));
            break;
        }
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
            _values.emplace(std::move(key),
                            std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 1))));
            break;
        }
        default:
            // Left in the file untouched: only a later write of the key replaces it.
            Log::Error("Prefs: '{}' holds neither an integer nor a string; the key is ignored", key);
            break;
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return fail(rc, "reading");

    // Only now that the file proved to be a store of ours is anything written to its header.
    std::string mode;
    if ((rc = Run(_db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(rc, "setting the journal");
    if (mode != "wal") {
        // Still atomic and durable with its own journal; only slower.
        Log::Warning("Prefs: '{}' keeps journal mode '{}' instead of WAL", _file.string(), mode);
    }
    if ((rc = Run(_db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc, "setting synchronous");

    rc = sqlite3_prepare_v3(_db,
                            "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                            "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &_upsert, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "preparing");
    rc = sqlite3_prepare_v3(_db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &_delete,
                            nullptr);
    if (rc != SQLITE_OK) return fail(rc, "preparing");
    _dirty.clear();
    return OpenResult::Ok;
}

bool PrefsStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return fallback;
    if (const auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
    Log::Warning("Prefs: '{}' holds a string, not an integer", key);
    return fallback;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::string(fallback);
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    Log::Warning("Prefs: '{}' holds an integer, not a string", key);
    return std::string(fallback);
}

void PrefsStore::Set(std::string_view key, Value value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), std::move(value));
    } else if (it->second == value) {
        return;  // unchanged: nothing to write
    } else {
        it->second = std::move(value);
    }
    if (_dirty.find(key) == _dirty.end()) _dirty.emplace(key);
}

void PrefsStore::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }

void PrefsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void PrefsStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    if (_dirty.find(key) == _dirty.end()) _dirty.emplace(key);
}

bool PrefsStore::Flush() {
    if (_dirty.empty()) return true;
    if (_file.empty()) {
        _dirty.clear();
        return true;
    }
    if (_db == nullptr) {
        Log::Error("Prefs: cannot save: '{}' is not available", _file.string());
        return false;
    }
    if (WriteChanges()) {
        _dirty.clear();
        return true;
    }
    return false;
}

bool PrefsStore::WriteChanges() {
    auto fail = [&](const char* step) {
        Log::Error("Prefs: saving to '{}' failed while {}: {}", _file.string(), step, sqlite3_errmsg(_db));
        if (sqlite3_get_autocommit(_db) == 0) Run(_db, "ROLLBACK");
        return false;
    };
    if (Run(_db, "BEGIN IMMEDIATE") != SQLITE_OK) return fail("starting");
    for (const std::string& key : _dirty) {
        auto it = _values.find(key);
        sqlite3_stmt* stmt = it == _values.end() ? _delete : _upsert;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        bool bound = BindText(stmt, 1, key);
        if (bound && it != _values.end()) {
            if (const auto* i = std::get_if<std::int32_t>(&it->second))
                bound = sqlite3_bind_int64(stmt, 2, *i) == SQLITE_OK;
            else
                bound = BindText(stmt, 2, std::get<std::string>(it->second));
        }
        if (!bound) return fail("binding a value");
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE) return fail("writing");
    }
    if (Run(_db, "COMMIT") != SQLITE_OK) return fail("committing");
    return true;
}

std::string PrefsStore::Pragma(std::string_view name) const {
    if (_db == nullptr) return {};
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || c == '_')) return {};
    std::string value;
    const std::string sql = "PRAGMA " + std::string(name);
    if (Run(_db, sql.c_str(), &value) != SQLITE_OK) return {};
    return value;
}

}  // namespace engine
