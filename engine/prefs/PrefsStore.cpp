#include "engine/prefs/PrefsStore.h"

#include "engine/log/Log.h"
#include "engine/prefs/SavedHook.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Codes that say the file itself is no store we can use. Everything else (busy, locked, cannot
// open, I/O, full, read-only, out of memory) may pass, and the file is kept.
bool MeansDamaged(int code) {
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
        return true;
    default:
        return false;
    }
}

bool MeansReadOnly(int code) { return (code & 0xff) == SQLITE_READONLY; }

std::string UtcStamp(std::time_t when) {
    std::tm tm{};
    gmtime_r(&when, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

fs::path WithSuffix(const fs::path& file, const char* suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

bool NonEmptyFile(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

// Makes a rename or a new file in `dir` durable.
void SyncFolder(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Renames the store and its journal files to "<name>.broken-<stamp>[-n]"; the name set aside, or
// nothing (logged) when the file could not be moved.
std::optional<fs::path> SetAside(const fs::path& file) {
    const std::string stamp = UtcStamp(std::time(nullptr));
    fs::path target;
    for (int n = 0;; ++n) {
        target = file.string() + (n == 0 ? fmt::format(".broken-{}", stamp) : fmt::format(".broken-{}-{}", stamp, n));
        if (!Exists(target)) break;
    }
    std::error_code ec;
    if (Exists(file)) {
        fs::rename(file, target, ec);
        if (ec) {
            Log::Error("Prefs: cannot set aside '{}': {}", file.string(), ec.message());
            return std::nullopt;
        }
    }
    // A journal left from the old file must not be replayed into the next one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path journal = WithSuffix(file, suffix);
        if (!Exists(journal)) continue;
        fs::rename(journal, WithSuffix(target, suffix), ec);
        if (ec) {
            fs::remove(journal, ec);
            if (ec) {
                Log::Error("Prefs: cannot move '{}' away: {}", journal.string(), ec.message());
                return std::nullopt;
            }
        }
    }
    SyncFolder(file.parent_path());
    return target;
}

// The file's size as its header gives it (page count times page size), or nothing when the header
// cannot say: unreadable for now, not an SQLite header (SQLite judges that), or written by a
// program that does not keep the count.
std::optional<std::uintmax_t> SizeFromHeader(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    unsigned char h[100];
    const ssize_t got = ::pread(fd, h, sizeof h, 0);
    ::close(fd);
    if (got != static_cast<ssize_t>(sizeof h) || std::memcmp(h, "SQLite format 3", 16) != 0) return std::nullopt;
    auto be32 = [&](int at) {
        return (std::uint32_t{h[at]} << 24) | (std::uint32_t{h[at + 1]} << 16) | (std::uint32_t{h[at + 2]} << 8) |
               std::uint32_t{h[at + 3]};
    };
    std::uint32_t pageSize = (std::uint32_t{h[16]} << 8) | h[17];
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return std::nullopt;
    const std::uint32_t pages = be32(28);
    if (pages == 0 || be32(92) != be32(24)) return std::nullopt;  // the count is only valid when both agree
    return std::uintmax_t{pages} * pageSize;
}

// Why the file is damaged, judged before SQLite touches it, or empty when nothing is seen.
std::string DamageSeenBeforeOpening(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (fs::is_directory(status)) return "a folder is in its place";
    if (!fs::is_regular_file(status)) return {};
    // A journal may legitimately hold pages beyond the file's end or its new size: it explains any
    // difference, and SQLite's own checks judge the file once it is replayed.
    if (NonEmptyFile(WithSuffix(file, "-wal")) || NonEmptyFile(WithSuffix(file, "-journal"))) return {};
    const auto expected = SizeFromHeader(file);
    if (!expected) return {};
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size == *expected) return {};
    return fmt::format("its size is {} bytes but its header counts {}", size, *expected);
}

// Why a missing or empty store is the player's progress gone astray rather than a new player: a
// journal left without its store (SQLite would delete it on opening), or the last good copy of an
// earlier run. Empty when neither is there.
std::string GoneAstray(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    const bool missing = !fs::exists(status);
    if (!missing && !(fs::is_regular_file(status) && fs::file_size(file, ec) == 0 && !ec)) return {};
    const bool journal = NonEmptyFile(WithSuffix(file, "-wal")) || NonEmptyFile(WithSuffix(file, "-journal"));
    if (!journal && !fs::is_regular_file(PrefsStore::LastGoodCopyOf(file), ec)) return {};
    const char* what = missing ? "is missing" : "is empty";
    return journal ? fmt::format("{} and only its journal is left", what)
                   : fmt::format("{} while its last good copy is there", what);
}

// A path as an SQLite URI, so that any file name opens as itself.
std::string FileUri(const fs::path& file, const char* query) {
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f)
            uri += fmt::format("%{:02X}", c);
        else
            uri += static_cast<char>(c);
    }
    return uri + "?" + query;
}

bool CanWrite(const fs::path& file) {
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    return ::access(dir.c_str(), W_OK) == 0 && (!Exists(file) || ::access(file.c_str(), W_OK) == 0);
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

// Syncs the database file through SQLite's own file layer (so that any layer over it sees it).
int SyncMainFile(sqlite3* db) {
    sqlite3_file* file = nullptr;
    int rc = sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file);
    if (rc != SQLITE_OK) return rc;
    if (file == nullptr || file->pMethods == nullptr) return SQLITE_IOERR_FSYNC;
    return file->pMethods->xSync(file, SQLITE_SYNC_NORMAL);
}

// SQLite's quick check: "ok", or what it found.
int QuickCheck(sqlite3* db, std::string* verdict) { return Run(db, "PRAGMA quick_check", verdict); }

bool BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return false;
    return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC) ==
           SQLITE_OK;
}

// Copies `from` to `to` and makes the copy durable; false (logged) on failure.
bool CopyDurably(const fs::path& from, const fs::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        Log::Error("Prefs: cannot read '{}': {}", from.string(), std::strerror(errno));
        return false;
    }
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        Log::Error("Prefs: cannot write '{}': {}", to.string(), std::strerror(errno));
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                ok = false;
                break;
            }
            done += put;
        }
        if (!ok) break;
    }
    if (ok && ::fsync(out) != 0) ok = false;
    if (!ok) Log::Error("Prefs: copying '{}' to '{}' failed: {}", from.string(), to.string(), std::strerror(errno));
    ::close(out);
    ::close(in);
    return ok;
}

void Sleep(std::chrono::milliseconds ms) {
    timespec ts{static_cast<time_t>(ms.count() / 1000), static_cast<long>((ms.count() % 1000) * 1'000'000)};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

}  // namespace

fs::path PrefsStore::LastGoodCopyOf(const fs::path& file) { return WithSuffix(file, ".last-good"); }

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& file) { return Open(file, Options{}); }

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& file, Options options) {
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    store->_file = file;
    if (!options.wait) options.wait = Sleep;
    if (!options.now) options.now = [] { return std::chrono::steady_clock::now(); };
    store->_options = std::move(options);

    // A restore that a crash cut short between setting the damaged store aside and putting the
    // copy in its place is finished now.
    const fs::path restoring = WithSuffix(file, ".restoring");
    if (!Exists(file) && fs::is_regular_file(restoring)) {
        std::error_code ec;
        fs::rename(restoring, file, ec);
        if (!ec) Log::Warning("Prefs: '{}' was being restored from its last good copy; the restore is finished", file.string());
    }

    const int attempts = std::max(1, store->_options.attempts);
    OpenResult result = OpenResult::Unavailable;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        result = store->OpenFile();
        if (result == OpenResult::Damaged) result = store->Recover();
        if (result != OpenResult::Unavailable) break;
        if (attempt < attempts) store->_options.wait(store->_options.retryDelay);
    }
    switch (result) {
    case OpenResult::Ok:
        store->_mode = Mode::Persistent;
        if (store->_saveFailing)
            Log::Warning("Prefs: '{}' cannot be written for now; progress shows, and saving is tried again at "
                         "every save",
                         file.string());
        // The copy written when the store was last closed (or, for a fresh store, nothing at all)
        // is what a crash now could cost: the first copy of this run can wait out the interval.
        // A store without a copy gets one at its first flush.
        if (std::error_code ec; store->_fresh || fs::is_regular_file(LastGoodCopyOf(file), ec))
            store->_lastCopy = store->_options.now();
        break;
    case OpenResult::ReadOnly:
        store->_mode = Mode::ReadOnly;
        Log::Warning("Prefs: '{}' can be read but not written; progress shows but cannot be saved this run",
                     file.string());
        store->_warnedCannotSave = true;
        break;
    case OpenResult::Damaged:
    case OpenResult::Unavailable:
        store->_mode = Mode::MemoryOnly;
        store->Close();
        store->_values.clear();
        Log::Error("Prefs: '{}' cannot be opened ({}); it is left as it is, and progress is kept in memory "
                   "and cannot be saved this run",
                   file.string(), store->_unavailableReason);
        store->_warnedCannotSave = true;
        break;
    }
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::InMemory() { return std::unique_ptr<PrefsStore>(new PrefsStore()); }

PrefsStore::~PrefsStore() {
    // A file removed since the last flush would take what it held with it.
    if (_mode == Mode::Persistent && !StillOurFile()) Flush();
    if (_mode == Mode::Persistent && _copyDue) WriteLastGoodCopy();
    Close();
}

void PrefsStore::Close() {
    FinalizeWrites();
    if (_db != nullptr) sqlite3_close_v2(_db);
    _db = nullptr;
}

PrefsStore::OpenResult PrefsStore::OpenFile() {
    _salvage.reset();
    _damage.clear();
    _recovery = Recovery::None;
    if (std::string astray = GoneAstray(_file); !astray.empty()) {
        Log::Error("Prefs: '{}' {}", _file.string(), astray);
        _damage = std::move(astray);
        return OpenResult::Damaged;
    }
    const OpenResult result = TryOpen(Access::ReadWrite);
    // A file or folder we may not write is still the player's progress: show it.
    if (result == OpenResult::ReadOnly || (result == OpenResult::Unavailable && !CanWrite(_file))) {
        const OpenResult readOnly = TryOpen(Access::ReadOnly);
        if (readOnly == OpenResult::Ok) return OpenResult::ReadOnly;
        return readOnly == OpenResult::Damaged ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    return result;
}

// The store is damaged or gone astray: set what is there aside and put the last good copy in its
// place (or, for a store that refused writes, its own values), or start afresh.
PrefsStore::OpenResult PrefsStore::Recover() {
    const std::string why = _damage.empty() ? "is damaged" : _damage;
    const fs::path copy = LastGoodCopyOf(_file);
    std::error_code ec;
    const bool haveCopy = !_salvage && fs::is_regular_file(copy, ec);
    const bool hadFile = Exists(_file);
    const fs::path restoring = WithSuffix(_file, ".restoring");
    // The copy is made before anything is moved, so no crash can leave the player with neither.
    if (haveCopy && !CopyDurably(copy, restoring)) return OpenResult::Unavailable;
    const auto aside = SetAside(_file);
    if (!aside) {
        fs::remove(restoring, ec);
        _unavailableReason = fmt::format("it {} and cannot be set aside", why);
        return OpenResult::Unavailable;
    }
    const std::string setAside =
        hadFile ? fmt::format("it was set aside as '{}' and ", aside->string())
        : Exists(WithSuffix(*aside, "-wal")) || Exists(WithSuffix(*aside, "-journal"))
            ? fmt::format("its journal was set aside beside '{}' and ", aside->string())
            : std::string();
    if (_salvage) {
        const OpenResult rebuilt = Rebuild(*aside);
        if (rebuilt == OpenResult::Ok) {
            _recovery = Recovery::Restored;
            Log::Error("Prefs: the store '{}' {}; {}its values were carried into a new store", _file.string(), why,
                       setAside);
        }
        return rebuilt;
    }
    if (!haveCopy) {
        Log::Error("Prefs: the store '{}' {}; {}with no last good copy, a fresh store is used", _file.string(), why,
                   setAside);
        _recovery = Recovery::Fresh;
        return TryOpen(Access::ReadWrite);
    }
    fs::rename(restoring, _file, ec);
    if (ec) {
        Log::Error("Prefs: cannot put the last good copy in place of '{}': {}", _file.string(), ec.message());
        fs::remove(restoring, ec);
        _unavailableReason = "its last good copy cannot be put in its place";
        return OpenResult::Unavailable;
    }
    SyncFolder(_file.parent_path());
    // stat's time rather than file_clock's: the browser build's C++ library cannot convert the latter.
    struct stat copyStat {};
    const std::time_t writtenAt = ::stat(copy.c_str(), &copyStat) == 0 ? copyStat.st_mtime : 0;
    const OpenResult restored = TryOpen(Access::ReadWrite);
    if (restored != OpenResult::Damaged) {
        Log::Error("Prefs: the store '{}' {}; {}the last good copy '{}' (written {}) was restored", _file.string(),
                   why, setAside, copy.string(), UtcStamp(writtenAt));
        if (restored == OpenResult::Ok) _recovery = Recovery::Restored;
        return restored;
    }
    const auto restoredAside = SetAside(_file);
    const auto copyAside = SetAside(copy);
    if (!restoredAside || !copyAside) {
        _unavailableReason = "it and its last good copy are damaged and cannot be set aside";
        return OpenResult::Unavailable;
    }
    Log::Error("Prefs: the store '{}' and its last good copy '{}' are both damaged; they were set aside as "
               "'{}' and '{}', and a fresh store is used",
               _file.string(), copy.string(), aside->string(), copyAside->string());
    _recovery = Recovery::Fresh;
    return TryOpen(Access::ReadWrite);
}

// A new file in place of one set aside as `aside`, holding the values read from it.
PrefsStore::OpenResult PrefsStore::Rebuild(const fs::path& aside) {
    auto values = std::move(*_salvage);
    _salvage.reset();
    const OpenResult result = TryOpen(Access::ReadWrite);
    if (result != OpenResult::Ok) return result;
    _values = std::move(values);
    for (const auto& entry : _values) _dirty.insert(entry.first);
    if (!WriteChanges()) {
        Log::Error("Prefs: the values of '{}' are held in memory until a save succeeds", aside.string());
        NoteSave(false);
        return OpenResult::Ok;
    }
    _dirty.clear();
    return OpenResult::Ok;
}

PrefsStore::OpenResult PrefsStore::TryOpen(Access access) {
    Close();
    _values.clear();
    const bool write = access == Access::ReadWrite;

    std::error_code ec;
    if (write && _file.has_parent_path()) fs::create_directories(_file.parent_path(), ec);
    if (ec) {
        _unavailableReason = fmt::format("cannot create its folder: {}", ec.message());
        return OpenResult::Unavailable;
    }
    if (const std::string damage = DamageSeenBeforeOpening(_file); !damage.empty()) {
        Log::Error("Prefs: '{}' is damaged: {}", _file.string(), damage);
        return OpenResult::Damaged;
    }

    auto fail = [&](int rc, const char* step, bool damaged) {
        const std::string reason = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        _unavailableReason = fmt::format("{} failed: {}", step, reason);
        Close();
        _values.clear();
        if (damaged || MeansDamaged(rc)) {
            Log::Error("Prefs: {} of '{}' failed: {}", step, _file.string(), reason);
            return OpenResult::Damaged;
        }
        // A passing condition: what comes of it (another attempt, reading only) is said after.
        Log::Warning("Prefs: {} of '{}' failed: {}", step, _file.string(), reason);
        return MeansReadOnly(rc) ? OpenResult::ReadOnly : OpenResult::Unavailable;
    };

    int rc = SQLITE_OK;
    if (write) {
        rc = sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    } else {
        rc = sqlite3_open_v2(FileUri(_file, "mode=ro").c_str(), &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                             nullptr);
    }
    if (rc != SQLITE_OK) return fail(rc, "opening", false);
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, static_cast<int>(_options.busyTimeout.count()));
    // The unix layer quietly falls back to reading when the file may not be written.
    if (write && sqlite3_db_readonly(_db, "main") == 1) {
        Close();
        return OpenResult::ReadOnly;
    }

    std::string check;
    rc = QuickCheck(_db, &check);
    if (rc != SQLITE_OK && !write && ((rc & 0xff) == SQLITE_CANTOPEN || MeansReadOnly(rc))) {
        // A WAL store in a folder we may not write has no journal index to share: read it as a
        // file that nobody changes, which is what a read-only folder is.
        Close();
        rc = sqlite3_open_v2(FileUri(_file, "immutable=1").c_str(), &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                             nullptr);
        if (rc != SQLITE_OK) return fail(rc, "opening", false);
        sqlite3_extended_result_codes(_db, 1);
        rc = QuickCheck(_db, &check);
    }
    if (rc != SQLITE_OK) return fail(rc, "checking", false);
    if (check != "ok") {
        Log::Error("Prefs: '{}' is damaged: {}", _file.string(), check);
        return fail(SQLITE_CORRUPT, "checking", true);
    }

    std::string count;
    if ((rc = Run(_db, "SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'", &count)) != SQLITE_OK)
        return fail(rc, "reading", false);
    const bool haveTable = count != "0";
    std::string pages;
    if ((rc = Run(_db, "PRAGMA page_count", &pages)) != SQLITE_OK) return fail(rc, "reading", false);
    if (!haveTable && pages != "0") {
        // Someone else's database (or the player's store pointed elsewhere): never written into.
        _damage = "is another program's database (it has no preferences table)";
        Log::Error("Prefs: '{}' {}", _file.string(), _damage);
        return fail(SQLITE_FORMAT, "reading", true);
    }

    if (haveTable) {
        sqlite3_stmt* select = nullptr;
        rc = sqlite3_prepare_v2(_db, "SELECT key, value FROM prefs", -1, &select, nullptr);
        // The table is there but is not ours (a missing column, a view named prefs...).
        if (rc != SQLITE_OK) return fail(rc, "reading", (rc & 0xff) == SQLITE_ERROR);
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
                _values.emplace(std::move(key), std::string(text ? text : "",
                                                            static_cast<std::size_t>(sqlite3_column_bytes(select, 1))));
                break;
            }
            default:
                // Left in the file untouched: only a later write of the key replaces it.
                Log::Error("Prefs: '{}' holds neither an integer nor a string; the key is ignored", key);
                break;
            }
        }
        sqlite3_finalize(select);
        if (rc != SQLITE_DONE) return fail(rc, "reading", false);
    }
    _dirty.clear();
    _fresh = !haveTable;
    if (!write) return OpenResult::Ok;

    // Only now that the file proved to be a store of ours (or a new one) is anything written to it.
    std::string mode;
    if (!haveTable) {
        // A new file is set up in one write: its table and its header, which alone says WAL. A
        // crash can cost nothing but an empty store, so the write goes without a journal and its
        // syncs, and one sync of the file makes it durable before any commit to the WAL counts on it.
        if ((rc = Run(_db, "PRAGMA journal_mode=MEMORY")) != SQLITE_OK ||
            (rc = Run(_db, "PRAGMA synchronous=OFF")) != SQLITE_OK)
            return fail(rc, "setting the journal", false);
        if ((rc = Run(_db, kSchema)) != SQLITE_OK) return fail(rc, "creating the table", false);
        if ((rc = Run(_db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK)
            return fail(rc, "setting the journal", false);
        if (_options.syncCommits && (rc = SyncMainFile(_db)) != SQLITE_OK)
            return fail(rc, "setting the journal", false);
    } else if ((rc = Run(_db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) {
        return fail(rc, "setting the journal", false);
    }
    if (mode != "wal") {
        // Still atomic and durable with its own journal; only slower.
        Log::Warning("Prefs: '{}' keeps journal mode '{}' instead of WAL", _file.string(), mode);
    }
    const char* sync = _options.syncCommits ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF";
    if ((rc = Run(_db, sync)) != SQLITE_OK) return fail(rc, "setting synchronous", false);
    if ((rc = PrepareWrites()) != SQLITE_OK) return fail(rc, "preparing", false);

    rc = ProbeWrite();
    if (MeansReadOnly(rc) && CanWrite(_file)) {
        // Nothing outside SQLite stops the write: the file itself refuses it (a header byte that
        // says a newer writer made it). Its values were read whole; they go into a new file.
        _damage = "refuses every write, though it may be written";
        _salvage = std::move(_values);
        return fail(rc, "writing", true);
    }
    const int primary = rc & 0xff;
    if (MeansReadOnly(rc) || primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return fail(rc, "writing", false);
    // Any other failure (no room, say): the values show, and every save tries again.
    if (rc != SQLITE_OK) Log::Warning("Prefs: writing to '{}' failed: {}", _file.string(), sqlite3_errmsg(_db));
    NoteSave(rc == SQLITE_OK);
    struct stat st {};
    if (::stat(_file.c_str(), &st) == 0) {
        _device = static_cast<std::uint64_t>(st.st_dev);
        _inode = static_cast<std::uint64_t>(st.st_ino);
    }
    return OpenResult::Ok;
}

// Writes the header's user version over itself in one commit: a real write through the journal
// to the disk, so that a file SQLite will not write, or a disk with no room, shows at once.
int PrefsStore::ProbeWrite() {
    std::string version;
    int rc = Run(_db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = Run(_db, "PRAGMA user_version", &version);
    if (rc == SQLITE_OK) {
        const std::string set = fmt::format("PRAGMA user_version = {}", std::strtoll(version.c_str(), nullptr, 10));
        rc = Run(_db, set.c_str());
    }
    if (rc == SQLITE_OK) rc = Run(_db, "COMMIT");
    if (rc != SQLITE_OK && sqlite3_get_autocommit(_db) == 0) Run(_db, "ROLLBACK");
    return rc;
}

bool PrefsStore::StillOurFile() const {
    struct stat st {};
    return _db != nullptr && ::stat(_file.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_dev) == _device &&
           static_cast<std::uint64_t>(st.st_ino) == _inode;
}

// The file was removed (with its folder, perhaps) or replaced while the game ran: everything the
// store holds goes into a new file at the path, so that the next start finds it.
bool PrefsStore::Reattach() {
    Log::Warning("Prefs: '{}' was removed or replaced while the game ran; it is made again and everything held "
                 "is saved into it",
                 _file.string());
    auto held = std::move(_values);
    std::set<std::string, std::less<>> pending = std::move(_dirty);
    _device = _inode = 0;
    Close();
    const bool replaced = Exists(_file);
    const OpenResult result = replaced && !SetAside(_file) ? OpenResult::Unavailable : TryOpen(Access::ReadWrite);
    _values = std::move(held);
    _dirty = std::move(pending);
    for (const auto& entry : _values) _dirty.insert(entry.first);
    _lastCopy.reset();  // the copy went with the folder, or belongs to the file replaced
    if (result != OpenResult::Ok) {
        Close();
        _device = _inode = 0;
        Log::Error("Prefs: '{}' cannot be made again ({}); progress is held in memory until a save succeeds",
                   _file.string(), _unavailableReason);
        return false;
    }
    return true;
}

int PrefsStore::PrepareWrites() {
    int rc = sqlite3_prepare_v3(_db,
                                "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                                -1, SQLITE_PREPARE_PERSISTENT, &_upsert, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(_db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &_delete,
                                nullptr);
    if (rc != SQLITE_OK) FinalizeWrites();
    return rc;
}

void PrefsStore::FinalizeWrites() {
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    _upsert = _delete = nullptr;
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
    switch (_mode) {
    case Mode::InMemory:
        _dirty.clear();
        return true;
    case Mode::ReadOnly:
    case Mode::MemoryOnly:
        if (_dirty.empty()) return true;
        if (!_warnedCannotSave) {
            _warnedCannotSave = true;
            Log::Warning("Prefs: progress cannot be saved this run: '{}' is {}", _file.string(),
                         _mode == Mode::ReadOnly ? "read-only" : "not available");
        }
        return false;
    case Mode::Persistent:
        break;
    }
    if (!StillOurFile() && !Reattach()) {
        NoteSave(false);
        return false;
    }
    SavedHook& saved = SavedHook::Current();
    if (_dirty.empty()) {
        // Committed already, but not made to last (the browser's storage refused it): once more.
        if (saved.Failing()) saved.Committed(_file);
        return !saved.Failing();
    }
    if (!WriteChanges()) {
        NoteSave(false);
        return false;
    }
    NoteSave(true);
    _dirty.clear();
    _copyDue = true;
    if (!_lastCopy || _options.now() - *_lastCopy >= _options.backupInterval) WriteLastGoodCopy();
    saved.Committed(_file);
    return true;
}

bool PrefsStore::SaveFailing() const { return _saveFailing || (IsPersistent() && SavedHook::Current().Failing()); }

int PrefsStore::SaveFailureCount() const { return _saveFailures + SavedHook::Current().Failures(); }

void PrefsStore::NoteSave(bool ok) {
    if (!ok && !_saveFailing) ++_saveFailures;
    _saveFailing = !ok;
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

bool PrefsStore::BackUp() {
    if (_mode != Mode::Persistent) {
        Log::Error("Prefs: no last good copy of '{}': the store is not writable", _file.string());
        return false;
    }
    return WriteLastGoodCopy();
}

// The copy is written under another name, checked and only then renamed over the previous one, so
// a crash or a bad copy never costs the copy already there.
bool PrefsStore::WriteLastGoodCopy() {
    if (_db == nullptr) return false;
    const fs::path copy = LastGoodCopyOf(_file);
    const fs::path partial = WithSuffix(copy, ".partial");
    std::error_code ec;
    fs::remove(partial, ec);
    fs::remove(WithSuffix(partial, "-journal"), ec);

    sqlite3* out = nullptr;
    int rc = sqlite3_open_v2(partial.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string verdict;
    // No journal: a copy cut short is never renamed into place, and the next one starts afresh.
    // The one sync at its commit makes it durable before the rename.
    if (rc == SQLITE_OK) rc = Run(out, "PRAGMA journal_mode=OFF");
    if (rc == SQLITE_OK) rc = Run(out, _options.syncCommits ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF");
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(out, "main", _db, "main");
        if (backup == nullptr) {
            rc = sqlite3_errcode(out);
        } else {
            rc = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? finished : rc;
        }
    }
    if (rc == SQLITE_OK) rc = QuickCheck(out, &verdict);
    const std::string reason = rc != SQLITE_OK ? (out ? sqlite3_errmsg(out) : sqlite3_errstr(rc))
                                               : verdict != "ok" ? "the copy fails its check: " + verdict
                                                                 : std::string();
    sqlite3_close_v2(out);
    if (!reason.empty()) {
        Log::Error("Prefs: writing the last good copy '{}' failed: {}", copy.string(), reason);
        fs::remove(partial, ec);
        return false;
    }
    fs::rename(partial, copy, ec);
    if (ec) {
        Log::Error("Prefs: cannot put the last good copy in place as '{}': {}", copy.string(), ec.message());
        fs::remove(partial, ec);
        return false;
    }
    SyncFolder(copy.parent_path());
    _lastCopy = _options.now();
    _copyDue = false;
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
