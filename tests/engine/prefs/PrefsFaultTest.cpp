// What the player keeps when the store's file misbehaves: each fault on a real file, with a last
// good copy beside it, in a child process so that a dropped user, a file size limit or exhausted
// descriptors stay there.

#include "ChildProcess.h"
#include "CopyReader.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "support/TempDir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PrefsStore;
using facadia::test::InChild;
using facadia::test::ReadFile;
using facadia::test::RecordInCopy;
using facadia::test::TempDir;
using facadia::test::WriteFile;

// The setup flushes the first record before the fault, and the child sets the second under it.
// They differ in one digit, so whichever one a store or a copy holds tells which flush got
// through.
const char* const kSaved = "{\"currentLevel\":7}";
const char* const kLater = "{\"currentLevel\":8}";

// Names the mode both in the child's report and in the expected text, so the two strings can be
// compared whole. A value outside the enum falls through to "?".
const char* ModeName(PrefsStore::Mode mode) {
    switch (mode) {
    case PrefsStore::Mode::Persistent: return "persistent";
    case PrefsStore::Mode::ReadOnly: return "read-only";
    case PrefsStore::Mode::MemoryOnly: return "memory only";
    case PrefsStore::Mode::InMemory: return "in memory";
    }
    return "?";
}

// rfind with position 0 matches at the start of the name alone. A damaged copy set aside under its
// own longer name is not counted. Directory order is unspecified, so the caller may take the first
// entry only when it expects a single one.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("prefs.db.broken-", 0) == 0) found.push_back(entry.path());
    return found;
}

// Holds every free descriptor until released.
class DescriptorHog {
public:
    void Take() {
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) _held.push_back(fd);
    }
    // Clearing the list makes a second call, such as the destructor's, harmless: a number closed
    // twice could by then belong to another file.
    void Release() {
        for (int fd : _held) ::close(fd);
        _held.clear();
    }
    ~DescriptorHog() { Release(); }

private:
    std::vector<int> _held;
};

// SQLite's own file layer, with every descriptor taken while it opens a file: the open really
// meets EMFILE. Descriptors are free again around it, because the sanitizers probe memory through
// a pipe whenever the store logs.
class StarvedOpens {
public:
    // Copying the whole struct keeps SQLite's other file operations and its file object size as
    // they are; xOpen alone is replaced. SQLite keeps the address of _vfs, and pAppData points at
    // this object, so it must stay where it was built.
    StarvedOpens() {
        _real = sqlite3_vfs_find(nullptr);
        _vfs = *_real;
        _vfs.zName = "starved-opens";
        _vfs.pAppData = this;
        // SQLite takes a plain function pointer, so the lambda captures nothing and finds its
        // object through pAppData.
        _vfs.xOpen = [](sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
            auto* self = static_cast<StarvedOpens*>(vfs->pAppData);
            if (self->starved) self->_hog.Take();
            // The real layer is passed itself, not the copy, because the copy's pAppData no longer
            // holds what the real layer put there.
            const int rc = self->_real->xOpen(self->_real, name, file, flags, outFlags);
            self->_hog.Release();
            return rc;
        };
        // The 1 makes this the default layer, so connections opened without naming one go through
        // it.
        sqlite3_vfs_register(&_vfs, 1);
    }
    ~StarvedOpens() { sqlite3_vfs_unregister(&_vfs); }
    bool starved = true;

private:
    sqlite3_vfs* _real = nullptr;
    sqlite3_vfs _vfs{};
    DescriptorHog _hog;
};

enum class AtOpen { Nothing, NoDescriptorsForAWhile, NoDescriptors };
enum class AtFlush { Nothing, FileSystemFull, DataFolderRemoved };

// One row of the table: the fault, how it is made and lifted, then what the child and the test
// process must each see.
struct Fault {
    const char* name;
    void (*make)(const fs::path& dir, const fs::path& file);  // run by the test process, as root
    // Root is not held back by permission bits, so the rows that use chmod need a child that has
    // given up root.
    bool asNobody;
    AtOpen atOpen;
    AtFlush atFlush;
    void (*lift)(const fs::path& dir, const fs::path& file);  // after the child, before reading back
    // What the child sees:
    PrefsStore::Mode mode;
    const char* reads;  // the record the store shows
    bool flushSaves;    // a flush while the fault lasts
    bool laterSaves;    // a flush once it is lifted
    // What the test process finds afterwards:
    bool setAside;
    const char* onDisk;
};

void Nothing(const fs::path&, const fs::path&) {}

// A run that crashed after a flush, whose store then went missing: only the journal is left.
void OnlyTheJournalLeft(const fs::path&, const fs::path& f) {
    // The child leaves through _exit, so the store's destructor does not run and SQLite has no
    // chance to fold the journal into the file and delete it.
    facadia::test::InChild([&] {
        auto store = PrefsStore::Open(f);
        store->SetString("stats", kSaved);
        store->SetInt("gems", 100);
        if (!store->Flush()) return std::string("no flush");
        _exit(0);
    });
    fs::remove(f);
    fs::remove(f.string() + "-shm");
}

// Another program's database where the store should be.
void ForeignDatabase(const fs::path&, const fs::path& f) {
    // Without the removal sqlite3_open would open the existing store and add a table to it.
    fs::remove(f);
    sqlite3* db = nullptr;
    sqlite3_open(f.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('x', 1)", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
}

// The header's write version (offset 18) past what SQLite writes: it reads the file and refuses
// every write, though the file may be written.
void WriteVersionOutOfRange(const fs::path&, const fs::path& f) {
    // SQLite itself writes 1 or 2 here, so 3 is the first value out of range. The read version in
    // the next byte is left alone, which is why the file still opens for reading.
    std::string bytes = ReadFile(f);
    bytes[18] = 3;
    WriteFile(f, bytes);
}

// The child's side: open under the fault, read, flush twice under it and once after it.
std::string OpenAndFlush(const Fault& fault, const fs::path& file) {
    if (fault.asNobody) facadia::test::BecomeNobody();
    // Declared before the store so that it is destroyed after it: the layer must stay registered
    // until the store has closed its files. Rows without a shortage leave it empty and use
    // SQLite's own layer.
    std::optional<StarvedOpens> starved;
    if (fault.atOpen != AtOpen::Nothing) starved.emplace();
    PrefsStore::Options options;
    int waits = 0;
    // Counts the store's pauses instead of sleeping. The second one ends the shortage in the row
    // where it is temporary, so that row passes only if the store keeps trying that long.
    options.wait = [&](std::chrono::milliseconds) {
        if (++waits == 2 && fault.atOpen == AtOpen::NoDescriptorsForAWhile) starved->starved = false;
    };
    LogCapture log;
    auto store = PrefsStore::Open(file, options);
    // The shortage ends once Open returns. A store that came up in memory only must still refuse
    // the flushes below, although descriptors are free again.
    if (starved) starved->starved = false;
    std::ostringstream report;
    report << ModeName(store->GetMode()) << "|" << store->GetString("stats", "(none)") << "|";

    // Set once for all three flushes. In the full file system row the last flush saves this value,
    // so the two failed ones must have kept it pending.
    store->SetString("stats", kLater);
    // Store, journal and copy all go. The row still expects both values afterwards, and the child
    // never sets gems, so the store has to write back more than the key just changed.
    if (fault.atFlush == AtFlush::DataFolderRemoved) fs::remove_all(file.parent_path());
    rlimit old{};
    if (fault.atFlush == AtFlush::FileSystemFull) {
        // By default SIGXFSZ kills the process; ignored, it lets the write fail with EFBIG, an
        // error the store can report.
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        // Only the soft limit drops to 0, so it can be raised again afterwards.
        rlimit none = old;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    const bool first = store->Flush();
    // A repeat must give the same answer: still failing while the fault lasts, or still true with
    // nothing left to write.
    const bool second = store->Flush();
    if (fault.atFlush == AtFlush::FileSystemFull) setrlimit(RLIMIT_FSIZE, &old);
    const bool later = store->Flush();
    // Three flushes on a store that cannot save must give one warning between them, not three.
    int cannotSave = 0;
    for (const auto& line : log.Lines())
        if (line.text.find("cannot be saved") != std::string::npos) ++cannotSave;
    // For the full file system this gives persistent|{"currentLevel":7}|fails/fails|saves|0.
    report << (first ? "saves" : "fails") << (second ? "/saves" : "/fails") << "|" << (later ? "saves" : "fails") << "|"
           << cannotSave;
    return report.str();
}

TEST(PrefsFaults, NoFaultCostsAFlushedValue) {
    // After the lift function a row lists mode, record read, flushes under the fault, flush after
    // it, set aside, and record on disk. Garbage, for example, opens persistent with the copied
    // record, saves throughout, leaves one file aside and ends with the later record.
    const Fault faults[] = {
        {"descriptors run out while opening, then freed", Nothing, false, AtOpen::NoDescriptorsForAWhile,
         AtFlush::Nothing, Nothing, PrefsStore::Mode::Persistent, kSaved, true, true, false, kLater},
        {"descriptors run out through every attempt", Nothing, false, AtOpen::NoDescriptors, AtFlush::Nothing,
         Nothing, PrefsStore::Mode::MemoryOnly, "(none)", false, false, false, kSaved},
        {"a file the player may not read",
         [](const fs::path&, const fs::path& f) { ::chmod(f.c_str(), 0); }, true, AtOpen::Nothing, AtFlush::Nothing,
         [](const fs::path&, const fs::path& f) { ::chmod(f.c_str(), 0644); }, PrefsStore::Mode::MemoryOnly,
         "(none)", false, false, false, kSaved},
        {"a read-only file", [](const fs::path&, const fs::path& f) { ::chmod(f.c_str(), 0444); }, true,
         AtOpen::Nothing, AtFlush::Nothing, [](const fs::path&, const fs::path& f) { ::chmod(f.c_str(), 0644); },
         PrefsStore::Mode::ReadOnly, kSaved, false, false, false, kSaved},
        {"a read-only folder", [](const fs::path& d, const fs::path&) { ::chmod(d.c_str(), 0555); }, true,
         AtOpen::Nothing, AtFlush::Nothing, [](const fs::path& d, const fs::path&) { ::chmod(d.c_str(), 0755); },
         PrefsStore::Mode::ReadOnly, kSaved, false, false, false, kSaved},
        {"a full file system", Nothing, false, AtOpen::Nothing, AtFlush::FileSystemFull, Nothing,
         PrefsStore::Mode::Persistent, kSaved, false, true, false, kLater},
        {"garbage", [](const fs::path&, const fs::path& f) { WriteFile(f, std::string(8192, 'G')); }, false,
         AtOpen::Nothing, AtFlush::Nothing, Nothing, PrefsStore::Mode::Persistent, kSaved, true, true, true, kLater},
        {"a truncation inside the last page",
         [](const fs::path&, const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 100); }, false,
         AtOpen::Nothing, AtFlush::Nothing, Nothing, PrefsStore::Mode::Persistent, kSaved, true, true, true, kLater},
        {"a missing store", [](const fs::path&, const fs::path& f) { fs::remove(f); }, false, AtOpen::Nothing,
         AtFlush::Nothing, Nothing, PrefsStore::Mode::Persistent, kSaved, true, true, false, kLater},
        {"an empty store", [](const fs::path&, const fs::path& f) { fs::resize_file(f, 0); }, false, AtOpen::Nothing,
         AtFlush::Nothing, Nothing, PrefsStore::Mode::Persistent, kSaved, true, true, true, kLater},
        {"only the journal left", OnlyTheJournalLeft, false, AtOpen::Nothing, AtFlush::Nothing, Nothing,
         PrefsStore::Mode::Persistent, kSaved, true, true, true, kLater},
        {"another program's database", ForeignDatabase, false, AtOpen::Nothing, AtFlush::Nothing, Nothing,
         PrefsStore::Mode::Persistent, kSaved, true, true, true, kLater},
        {"a write version out of range", WriteVersionOutOfRange, false, AtOpen::Nothing, AtFlush::Nothing, Nothing,
         PrefsStore::Mode::Persistent, kSaved, true, true, true, kLater},
        {"the data folder removed while the game runs", Nothing, false, AtOpen::Nothing, AtFlush::DataFolderRemoved,
         Nothing, PrefsStore::Mode::Persistent, kSaved, true, true, false, kLater},
        {"a folder in the store's place",
         [](const fs::path&, const fs::path& f) {
             // The file inside keeps the folder from being removed as an empty one.
             fs::remove(f);
             fs::create_directory(f);
             WriteFile(f / "inside", "kept");
         },
         false, AtOpen::Nothing, AtFlush::Nothing, Nothing, PrefsStore::Mode::Persistent, kSaved, true, true, true,
         kLater},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        TempDir dir;
        const fs::path file = dir / "prefs.db";
        {
            // The inner scope closes the store before the fault is made, so the copy checked below
            // exists and holds the saved record.
            auto store = PrefsStore::Open(file);
            store->SetString("stats", kSaved);
            store->SetInt("gems", 100);
            ASSERT_TRUE(store->Flush());
        }
        ASSERT_TRUE(fs::exists(PrefsStore::LastGoodCopyOf(file)));
        facadia::test::GiveToNobody(dir.Path());
        fault.make(dir.Path(), file);
        // Taken after the fault is made, so these are the bytes the child meets. Where no regular
        // file is left, the byte comparisons below are skipped.
        const bool wasFile = fs::is_regular_file(file);
        const std::string before = wasFile ? ReadFile(file) : "";

        const std::string seen = InChild([&] { return OpenAndFlush(fault, file); });
        fault.lift(dir.Path(), file);

        const int cannotSave = fault.mode == PrefsStore::Mode::ReadOnly || fault.mode == PrefsStore::Mode::MemoryOnly;
        EXPECT_EQ(seen, fmt::format("{}|{}|{}/{}|{}|{}", ModeName(fault.mode), fault.reads,
                                    fault.flushSaves ? "saves" : "fails", fault.flushSaves ? "saves" : "fails",
                                    fault.laterSaves ? "saves" : "fails", cannotSave))
            << "mode | record read | flushes under the fault | flush after it | 'cannot be saved' warnings";

        // Either record will do, since the child may or may not have written a new copy; a missing
        // or mixed one will not.
        const std::string copy = RecordInCopy(file);
        EXPECT_TRUE(copy == kSaved || copy == kLater) << "the last good copy holds " << copy;

        const auto aside = AsideFiles(dir.Path());
        EXPECT_EQ(aside.size(), fault.setAside ? 1u : 0u);
        if (fault.setAside && !aside.empty() && wasFile) {
            EXPECT_TRUE(ReadFile(aside[0]) == before) << "the bytes set aside differ";
        }
        // This compares pointers, which works because the rows use the constant itself. It picks
        // the rows whose store never saved; there the file must be unchanged byte for byte.
        if (!fault.setAside && wasFile && fault.onDisk == kSaved) {
            EXPECT_TRUE(ReadFile(file) == before) << "a store that could not save was changed";
        }
        // A new store in the test process shares no memory with the child, so what it reads came
        // from the disk.
        auto reopened = PrefsStore::Open(file);
        EXPECT_TRUE(reopened->IsPersistent());
        EXPECT_EQ(reopened->GetString("stats"), fault.onDisk);
        // Only the setup set this key, so it shows that the whole store came back and not just the
        // record.
        EXPECT_EQ(reopened->GetInt("gems"), 100);
    }
}

}  // namespace
