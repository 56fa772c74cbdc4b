#pragma once
// The key-value preference store: 32-bit integers and strings by key, kept in memory and written
// to an SQLite file by Flush.
//
// A flush is one transaction on a WAL journal with synchronous=FULL: when it returns true the
// values are on permanent storage, and a crash at any moment leaves the previous flush intact.
// Keys and values only ever reach SQLite as bound parameters.
//
// Opening never loses a player's progress:
// - Only a file that is positively damaged (not a database, malformed, failing SQLite's quick
//   check, a size that disagrees with the page count in its header while no journal explains it,
//   tables that are not ours, another program's database without our table, a folder in its
//   place) is renamed aside with a time stamp, keeping its bytes. The last good copy (below) is
//   then put in its place, or a fresh store is used when there is none or it is damaged too (both
//   are then set aside). The log says which. Nothing is ever written into a file that is not ours.
// - A store that is missing or empty, or of which only a journal is left, while a last good copy
//   or that journal is there, is the player's progress gone astray, not a new player: the journal
//   is set aside (SQLite would delete it) and the copy restored the same way.
// - Every open for writing ends with a real write (a probe row written and removed in one
//   commit). A store whose permissions allow writing but which SQLite refuses to write (a header
//   from a newer or damaged writer) is set aside and its values, read whole, are carried into a
//   new file. A probe that fails for want of space opens the store all the same: its values show,
//   saving fails and is tried again at every flush (SaveFailing).
// - A file that cannot be opened for another reason (descriptors exhausted, no permission to read
//   it for now, locked by another program) is left where it is: the open is tried five times over
//   about a second, then the store runs in memory only and says so (Mode::MemoryOnly).
// - A file that can be read but not written (read-only file, folder or file system) is opened
//   read-only (Mode::ReadOnly): the values show, flushes fail with one warning per run and
//   nothing stored is touched.
//
// The last good copy: after a successful flush, at most once a minute, and when the store is
// closed after a successful flush, the store is copied with SQLite's online backup to
// "<file>.last-good" in the same folder; the copy is written aside, checked, and renamed into place.
// The minute is counted from opening when the copy of the last close is there or the store is
// fresh (nothing to lose yet); a store opened without a copy gets one at its first flush.
//
// While running, a flush first checks that the path still names the file it opened: when the
// file or its whole folder was removed (or replaced), the folder is made again and everything the
// store holds is written into a new file there, so what the player has is never lost with it.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsStore {
public:
    /// Whether and where the store keeps what is flushed.
    enum class Mode {
        Persistent,  ///< backed by its file: flushes are durable
        ReadOnly,    ///< the file's values are shown, but nothing can be saved this run
        MemoryOnly,  ///< the file could not be opened: values live in memory, nothing is saved
        InMemory,    ///< asked to live in memory (tests): flushes succeed and write nothing
    };

    /// How Open behaves; the defaults are the game's.
    struct Options {
        /// Attempts at opening a file that is unavailable for a passing reason.
        int attempts = 5;
        /// The wait between two attempts.
        std::chrono::milliseconds retryDelay{250};
        /// Waits between attempts (replaceable so that a test can change the world meanwhile).
        std::function<void(std::chrono::milliseconds)> wait;
        /// The least time between two last good copies written after flushes.
        std::chrono::milliseconds backupInterval{std::chrono::minutes(1)};
        /// The time the backup interval is measured on.
        std::function<std::chrono::steady_clock::time_point()> now;
        /// Whether a commit waits for the disk (synchronous=FULL). Only a test of what a store
        /// without it loses on power loss turns this off.
        bool syncCommits = true;
        /// How long a write waits for another connection's lock (only ever a second copy of the game).
        std::chrono::milliseconds busyTimeout{1000};
    };

    /// What opening had to do to give the player their progress.
    enum class Recovery {
        None,      ///< the store opened as it was (or a new player's store was made)
        Restored,  ///< the store was damaged or gone astray; the last good copy or its own values came back
        Fresh,     ///< the store was damaged and nothing could restore it: a new player's store is used
    };

    /// Opens the store at `file`, creating it and its folder when missing.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);
    /// Opens the store at `file` with `options`.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file, Options options);
    /// A store that lives in memory only; Flush succeeds and writes nothing.
    static std::unique_ptr<PrefsStore> InMemory();
    /// The last good copy kept beside the store `file`.
    static std::filesystem::path LastGoodCopyOf(const std::filesystem::path& file);

    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;
    /// Closes the store, first writing the last good copy when a flush succeeded since the last one.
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

    /// Writes every change since the last flush in one durable transaction; false when it could
    /// not (logged; a store that cannot save at all warns once per run), and the changes stay
    /// pending for the next flush.
    bool Flush();
    /// Writes the last good copy now; false (logged) when the store is not persistent or the copy
    /// could not be written.
    bool BackUp();
    /// Whether some change waits for a flush.
    bool HasPendingChanges() const { return !_dirty.empty(); }
    /// Whether and where flushed values are kept.
    Mode GetMode() const { return _mode; }
    /// Whether a flush can keep the player's progress (false when read-only or memory only).
    bool CanSave() const { return _mode == Mode::Persistent || _mode == Mode::InMemory; }
    /// Whether the store is backed by its file and writable.
    bool IsPersistent() const { return _mode == Mode::Persistent; }
    /// What opening had to do.
    Recovery GetRecovery() const { return _recovery; }
    /// Whether the last attempt at writing (a flush, or the probe at open) failed on a store that can
    /// save, or what it committed could not be made to last (SavedHook::Failing): the changes are
    /// held in memory and the next flush tries again.
    bool SaveFailing() const;
    /// How many times saving started to fail this run (a failure after a success, or the first),
    /// counting the times the commits could not be made to last.
    int SaveFailureCount() const;
    /// The file the store was opened on (empty in memory).
    const std::filesystem::path& File() const { return _file; }
    /// The value of an SQLite pragma on the store's connection ("journal_mode", "synchronous"), or
    /// empty without one.
    std::string Pragma(std::string_view name) const;

private:
    using Value = std::variant<std::int32_t, std::string>;
    PrefsStore() = default;

    enum class OpenResult { Ok, Damaged, ReadOnly, Unavailable };
    enum class Access { ReadWrite, ReadOnly };
    OpenResult OpenFile();
    OpenResult TryOpen(Access access);
    OpenResult Recover();
    OpenResult Rebuild(const std::filesystem::path& aside);
    int ProbeWrite();
    void Close();
    bool StillOurFile() const;
    bool Reattach();
    bool WriteChanges();
    void NoteSave(bool ok);
    int PrepareWrites();
    void FinalizeWrites();
    bool WriteLastGoodCopy();
    void Set(std::string_view key, Value value);

    std::filesystem::path _file;
    Options _options;
    Mode _mode = Mode::InMemory;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    std::map<std::string, Value, std::less<>> _values;
    std::set<std::string, std::less<>> _dirty;  // keys set or deleted since the last flush
    std::string _unavailableReason;              // why the last attempt at opening failed
    std::string _damage;                         // why the file counts as damaged, for the log
    // The values of a store that refused to be written, read whole: carried into its successor.
    std::optional<std::map<std::string, Value, std::less<>>> _salvage;
    Recovery _recovery = Recovery::None;
    bool _saveFailing = false;
    int _saveFailures = 0;
    // The file opened for writing, by device and inode, to notice it being removed or replaced.
    std::uint64_t _device = 0;
    std::uint64_t _inode = 0;
    bool _warnedCannotSave = false;
    bool _fresh = false;    // opened without our table: nothing of the player's to lose yet
    bool _copyDue = false;  // a flush succeeded since the last good copy was written
    std::optional<std::chrono::steady_clock::time_point> _lastCopy;
};

}  // namespace engine
