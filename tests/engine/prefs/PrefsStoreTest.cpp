/*
 * Runs PrefsStore against real files in a temporary folder and checks what reaches the disk, what
 * a later open reads back, and how failures are reported. Most damage is made behind the store's
 * back, with raw SQLite calls or by editing the file, and the store is then opened on it.
 * Options.wait replaces the pause between open attempts, so a test can count the retries or clear
 * the obstacle during one. Closing order matters throughout: a store dropped in an inner block has
 * let go of its file before the next step touches it.
 */
#include "engine/log/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::PrefsStore;
using facadia::test::ReadFile;
using facadia::test::TempDir;
using facadia::test::WriteFile;

// Matching from position 0 makes this a starts-with test, so a damaged copy set aside as
// "prefs.db.last-good.broken-..." is not counted here.
std::vector<std::filesystem::path> AsideFiles(const TempDir& dir) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (entry.path().filename().string().rfind("prefs.db.broken-", 0) == 0) found.push_back(entry.path());
    return found;
}

// Returns void because ASSERT_EQ leaves the function with a bare return; a failed open is
// recorded, but the caller carries on. The error text belongs to SQLite and must go back through
// sqlite3_free, which accepts null.
void Exec(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST(PrefsStore, FlushedValuesSurviveReopeningAndUnflushedOnesDoNot) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    const std::string json(2048, 'x');
    const std::string hostileKey = "'); DROP TABLE prefs; --";
    // The explicit length of 7 keeps the embedded zero byte; without it the string would end after
    // "a". The last two bytes are one UTF-8 character.
    const std::string binary("a\0b\"\n\xc3\xa9", 7);
    {
        auto store = PrefsStore::Open(file);
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("GlobalConfig.Group", 3);
        store->SetInt("min", INT32_MIN);
        store->SetString("stats", json);
        store->SetString(hostileKey, binary);
        store->SetString("RTIME_leave", "13412345678");
        store->SetString("gone", "soon");
        ASSERT_TRUE(store->Flush());
        store->DeleteKey("gone");
        // The key already has a row from the first flush, so the second one has to replace the
        // value 3, just as it has to remove the row of "gone".
        store->SetInt("GlobalConfig.Group", 4);
        ASSERT_TRUE(store->Flush());
        store->SetInt("unsaved", 1);  // never flushed: lost, as in a crash
    }
    auto store = PrefsStore::Open(file);
    EXPECT_EQ(store->GetInt("GlobalConfig.Group"), 4);
    EXPECT_EQ(store->GetInt("min"), INT32_MIN);
    EXPECT_EQ(store->GetString("stats"), json);
    EXPECT_EQ(store->GetString(hostileKey), binary);
    EXPECT_EQ(store->GetString("RTIME_leave"), "13412345678");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_FALSE(store->HasKey("unsaved"));
    EXPECT_EQ(store->GetInt("unsaved", -7), -7);
    EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
}

TEST(PrefsStore, UsesAWalJournalWithFullSync) {
    TempDir dir;
    // In WAL mode FULL syncs the journal at each commit; NORMAL would keep the file intact but
    // could lose the latest commits in a power cut.
    auto store = PrefsStore::Open(dir / "prefs.db");
    EXPECT_EQ(store->Pragma("journal_mode"), "wal");
    EXPECT_EQ(store->Pragma("synchronous"), "2");  // FULL
}

// Values are not converted between kinds: the string "12" does not read as the number 12, nor the
// number as text. Each mismatched read logs one warning.
TEST(PrefsStore, ReadingTheOtherKindGivesTheFallbackAndWarns) {
    auto store = PrefsStore::InMemory();
    store->SetString("s", "12");
    store->SetInt("i", 12);
    LogCapture log;
    EXPECT_EQ(store->GetInt("s", -1), -1);
    EXPECT_EQ(store->GetString("i", "none"), "none");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(store->Flush());
}

// A file that is no usable store is renamed aside, keeping its bytes, and the game gets a fresh,
// working store.
TEST(PrefsStore, AnUnusableFileIsSetAsideAndAFreshStoreUsed) {
    // A plain function pointer is enough for the makers because their lambdas capture nothing;
    // each gets the path at which the store will be opened.
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path& file);
    };
    const Case cases[] = {
        {"text", [](const std::filesystem::path& f) { WriteFile(f, "{\"stats\": \"not a database\"}"); }},
        {"truncated database",
         [](const std::filesystem::path& f) {
             // The DELETE journal mode keeps all the data in the main file, so cutting that file
             // really loses it. The 50000-byte blob spans many pages, of which 1000 bytes keep
             // only the header and a little more.
             Exec(f, "PRAGMA journal_mode=DELETE; CREATE TABLE t(x); INSERT INTO t VALUES(randomblob(50000));");
             std::filesystem::resize_file(f, 1000);
         }},
        {"damaged page",
         [](const std::filesystem::path& f) {
             Exec(f, "PRAGMA journal_mode=DELETE; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) "
                     "WITHOUT ROWID; INSERT INTO prefs VALUES('a', randomblob(20000));");
             std::string bytes = ReadFile(f);
             // With SQLite's default page size of 4096 the overwrite begins at the second page.
             // The header and schema in the first page stay readable, so the damage shows only
             // when later pages are examined.
             for (std::size_t i = 4096; i < 4096 + 200 && i < bytes.size(); ++i) bytes[i] = '\x5a';
             WriteFile(f, bytes);
         }},
        {"truncated inside its last page",
         [](const std::filesystem::path& f) {
             // Passes SQLite's own checks; the lost bytes would read back as zeros.
             Exec(f, "PRAGMA journal_mode=DELETE; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) "
                     "WITHOUT ROWID; INSERT INTO prefs VALUES('stats', printf('%.3000c', 'x'));");
             // The file is then no longer a whole number of pages, which is the sign of the cut
             // that remains visible.
             std::filesystem::resize_file(f, std::filesystem::file_size(f) - 100);
         }},
        {"foreign schema", [](const std::filesystem::path& f) { Exec(f, "CREATE TABLE prefs(name TEXT, n INT);"); }},
        {"folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the count of files set aside at one.
        TempDir dir;
        const auto file = dir / "prefs.db";
        c.make(file);
        const bool wasFolder = std::filesystem::is_directory(file);
        // Read before Open, which renames the file. A folder has no bytes to compare, so for it
        // the rename alone is checked.
        const std::string before = wasFolder ? "" : ReadFile(file);

        LogCapture log;
        auto store = PrefsStore::Open(file);
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_TRUE(log.Contains("no last good copy, a fresh store is used", LogLevel::Error));
        const auto aside = AsideFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        if (!wasFolder) {
            // Comparing inside EXPECT_TRUE keeps a failure from printing the whole binary content
            // of both files.
            EXPECT_TRUE(ReadFile(aside[0]) == before) << "the bytes set aside differ";
        }

        // The replacement has to be a working store: the value is read back through a second store
        // opened on the same path.
        store->SetInt("k", 5);
        ASSERT_TRUE(store->Flush());
        EXPECT_EQ(PrefsStore::Open(file)->GetInt("k"), 5);
    }
}

TEST(PrefsStore, AFolderThatCannotBeMadeLeavesAMemoryStoreThatReportsFailedSaves) {
    TempDir dir;
    // A regular file takes the name of the parent folder, so the folder cannot be created however
    // often the open is tried.
    WriteFile(dir / "blocker", "a file where the folder should be");
    PrefsStore::Options options;
    int waits = 0;
    // Counts instead of sleeping. The wait falls between attempts, so five attempts make four
    // waits.
    options.wait = [&](std::chrono::milliseconds) { ++waits; };
    LogCapture log;
    auto store = PrefsStore::Open(dir / "blocker" / "prefs.db", options);
    EXPECT_EQ(waits, 4) << "five attempts";
    EXPECT_EQ(store->GetMode(), PrefsStore::Mode::MemoryOnly);
    EXPECT_FALSE(store->CanSave());
    store->SetInt("k", 1);
    EXPECT_EQ(store->GetInt("k"), 1);
    // Each flush fails and the change stays pending, yet the log holds a single error: the store
    // speaks once and not at every save.
    EXPECT_FALSE(store->Flush());
    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "one line says it for the whole run";
    EXPECT_TRUE(log.Contains("cannot be saved this run", LogLevel::Error));
    EXPECT_EQ(ReadFile(dir / "blocker"), "a file where the folder should be");
}

// Another program holding the file's write lock (a second copy of the game setting its journal
// up) is a passing reason: the open is tried again, and nothing is set aside.
TEST(PrefsStore, AStoreLockedByAnotherProgramIsOpenedOnALaterAttempt) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    {
        auto store = PrefsStore::Open(file);
        store->SetInt("gems", 100);
        ASSERT_TRUE(store->Flush());
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The store above is closed, so this connection can leave WAL mode. That matters because in
    // DELETE mode an exclusive transaction shuts out readers too, while in WAL mode they could
    // still get in.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    PrefsStore::Options options;
    int waits = 0;
    options.wait = [&](std::chrono::milliseconds) {
        // The lock goes during the first wait, so the second attempt succeeds and the count stays
        // at 1.
        if (++waits == 1) sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    };
    auto store = PrefsStore::Open(file, options);
    sqlite3_close(other);
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("gems"), 100);
    EXPECT_TRUE(AsideFiles(dir).empty());
}

// A crash in the middle of restoring the last good copy, after the damaged store went aside:
// the next open finishes the restore rather than starting afresh.
TEST(PrefsStore, AnInterruptedRestoreIsFinishedAtTheNextOpen) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    {
        auto store = PrefsStore::Open(file);
        store->SetInt("gems", 100);
        ASSERT_TRUE(store->Flush());
    }
    // The closed store has left its data in the main file, so the rename carries all of it. No
    // prefs.db remains, which could pass for a first run; reading 100 back shows that it did not.
    std::filesystem::rename(file, dir / "prefs.db.restoring");
    EXPECT_EQ(PrefsStore::Open(file)->GetInt("gems"), 100);
}

// Rows this store cannot hold (written by something else) are skipped on load and left as they are.
TEST(PrefsStore, RowsOfOtherKindsAreIgnoredAndKept) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    // Opening and closing once creates the prefs table that the insert below needs.
    PrefsStore::Open(file).reset();
    // 5000000000 is beyond the 32-bit maximum of 2147483647, and the store has no kind for a real
    // or a blob. Those three rows give the three errors; only 'ok' loads.
    Exec(file, "INSERT INTO prefs VALUES ('big', 5000000000), ('real', 1.5), ('blob', x'00ff'), ('ok', 3)");
    LogCapture log;
    {
        auto store = PrefsStore::Open(file);
        EXPECT_EQ(log.Count(LogLevel::Error), 3);
        EXPECT_FALSE(store->HasKey("big"));
        EXPECT_EQ(store->GetInt("ok"), 3);
        store->SetInt("ok", 4);
        ASSERT_TRUE(store->Flush());
    }
    // Raw SQLite is used because the store hides the rows it skipped. A count of 4 means that the
    // flush updated 'ok' in place and did not rewrite the table from memory, which would have left
    // one row.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 4);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// A flush that cannot get the file (another copy of the game writing) fails, keeps its changes
// and writes them all with the next flush.
TEST(PrefsStore, AFailedFlushKeepsItsChangesForTheNext) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    // The store is opened before the lock is taken, so the lock hinders the flush and not the
    // open.
    auto store = PrefsStore::Open(file);
    store->SetInt("a", 1);
    store->SetString("b", "two");

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock without changing anything; SQLite allows one writer at
    // a time, so the store's flush cannot commit until the rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        EXPECT_FALSE(store->Flush());
        EXPECT_TRUE(log.Contains("saving", LogLevel::Error));
    }
    EXPECT_TRUE(store->HasPendingChanges());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    ASSERT_TRUE(store->Flush());
    // Closing first makes sure that the values below come from the file and not from this store's
    // memory.
    store.reset();
    auto reopened = PrefsStore::Open(file);
    EXPECT_EQ(reopened->GetInt("a"), 1);
    EXPECT_EQ(reopened->GetString("b"), "two");
}

}  // namespace
