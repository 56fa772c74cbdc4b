#pragma once
// The key-value preference store: 32-bit integers and strings by key, kept in memory and written
// to an SQLite file by Flush.
//
// A flush is one transaction on a WAL journal with synchronous=FULL: when it returns true the
// values are on permanent storage, and a crash at any moment leaves the previous flush intact.
// Keys and values only ever reach SQLite as bound parameters.
//
// A file that is not a usable store (not a database, damaged, the wrong tables, a folder in its
// place) is renamed aside with a time stamp, logged, and a fresh store is used, so the game always
// starts. A file that is merely busy or unreadable for now is left alone and the store runs in
// memory (logged), so nothing on disk is lost.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsStore {
public:
    /// Opens the store at `file`, creating it and its folder when missing.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);
    /// A store that lives in memory only; Flush succeeds and writes nothing.
    static std::unique_ptr<PrefsStore> InMemory();

    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;
    ~PrefsStore();

    /// Whether a value of either kind is stored under `key`.
    bool HasKey(std::string_view key) const;
    /// The integer under `key`, or `fallback` when there is none (a string there is logged).
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    /// The string under `key`, or `fallback` when there is none (an integer there is logged).
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    /// Stores an integer under `key`, replacing any value.
    void SetInt(std::string_view key, std::int32_t value);
    /// Stores a string under `key`, replacing any value.
    void SetString(std::string_view key, std::string_view value);
    /// Removes `key` and its value.
    void DeleteKey(std::string_view key);

    /// Writes every change since the last flush in one durable transaction; false (logged) when it
    /// could not, and the changes stay pending for the next flush.
    bool Flush();
    /// Whether some change waits for a flush.
    bool HasPendingChanges() const { return !_dirty.empty(); }
    /// Whether the store is backed by a file (false in memory, or when the file could not be used).
    bool IsPersistent() const { return _db != nullptr; }
    /// The file the store was opened on (empty in memory).
    const std::filesystem::path& File() const { return _file; }
    /// The value of an SQLite pragma on the store's connection ("journal_mode", "synchronous"), or
    /// empty in memory.
    std::string Pragma(std::string_view name) const;

private:
    using Value = std::variant<std::int32_t, std::string>;
    PrefsStore() = default;

    enum class OpenResult { Ok, Unusable, Unavailable };
    OpenResult TryOpen();
    void Close();
    bool WriteChanges();
    void Set(std::string_view key, Value value);

    std::filesystem::path _file;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    std::map<std::string, Value, std::less<>> _values;
    std::set<std::string, std::less<>> _dirty;  // keys set or deleted since the last flush
};

}  // namespace engine
