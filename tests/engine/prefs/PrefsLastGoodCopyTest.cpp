// The last good copy beside the store: when it is written, and what a damaged store gets back.

#include "ChildProcess.h"
#include "CopyReader.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PrefsStore;
using facadia::test::ReadFile;
using facadia::test::RecordInCopy;
using facadia::test::TempDir;
using facadia::test::WriteFile;

int AsideCount(const fs::path& dir, const std::string& prefix) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix + ".broken-", 0) == 0) ++n;
    return n;
}

struct FakeClock {
    std::chrono::steady_clock::time_point now{};
    PrefsStore::Options Options() {
        PrefsStore::Options options;
        options.now = [this] { return now; };
        return options;
    }
};

TEST(PrefsLastGoodCopy, IsWrittenAfterAFlushAtMostOnceAMinuteAndWhenTheStoreCloses) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    FakeClock clock;
    auto store = PrefsStore::Open(file, clock.Options());
    EXPECT_EQ(RecordInCopy(file), "(no copy)");

    const struct {
        int atSecond;
        const char* record;
        const char* copy;
    } steps[] = {
        {0, "level 1", "(no copy)"},  // a fresh store has nothing to lose yet
        {30, "level 2", "(no copy)"},
        {59, "level 3", "(no copy)"},
        {60, "level 4", "level 4"},   // a minute after opening
        {100, "level 5", "level 4"},  // within the minute
        {120, "level 6", "level 6"},  // a minute after the last copy
        {130, "level 7", "level 6"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.record);
        clock.now = std::chrono::steady_clock::time_point{} + std::chrono::seconds(step.atSecond);
        store->SetString("stats", step.record);
        ASSERT_TRUE(store->Flush());
        EXPECT_EQ(RecordInCopy(file), step.copy);
    }
    EXPECT_TRUE(store->Flush()) << "nothing to write";
    store.reset();
    EXPECT_EQ(RecordInCopy(file), "level 7") << "closing the store after a flush writes the copy";
    EXPECT_FALSE(fs::exists(PrefsStore::LastGoodCopyOf(file).string() + ".partial"));
}

// A run that crashed after its last flush leaves an older copy; a store damaged afterwards comes
// back as that copy, and the log names it.
TEST(PrefsLastGoodCopy, ADamagedStoreIsRestoredFromTheCopyAndTheLogNamesIt) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    const std::string crashed = facadia::test::InChild([&] {
        FakeClock clock;
        auto store = PrefsStore::Open(file, clock.Options());
        store->SetString("stats", "copied");
        store->SetInt("gems", 40);
        clock.now += std::chrono::minutes(1);
        if (!store->Flush()) return std::string("first flush failed");
        clock.now += std::chrono::seconds(10);
        store->SetString("stats", "flushed after the copy");
        if (!store->Flush()) return std::string("second flush failed");
        _exit(0);  // a crash: the store is never closed
    });
    ASSERT_EQ(crashed, "");
    ASSERT_EQ(RecordInCopy(file), "copied");
    // Both the file and its journal are lost (pages the journal held would otherwise stand in for
    // the file's own).
    WriteFile(file, std::string(4096, 'G'));
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");

    LogCapture log;
    auto store = PrefsStore::Open(file);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetString("stats"), "copied");
    EXPECT_EQ(store->GetInt("gems"), 40);
    EXPECT_TRUE(log.Contains("the last good copy '" + PrefsStore::LastGoodCopyOf(file).string() + "'",
                             LogLevel::Error));
    EXPECT_EQ(AsideCount(dir.Path(), "prefs.db"), 1);
    EXPECT_TRUE(fs::exists(PrefsStore::LastGoodCopyOf(file))) << "the copy stays for another time";
    store->SetString("stats", "playing on");
    EXPECT_TRUE(store->Flush());
}

TEST(PrefsLastGoodCopy, WhenTheCopyIsDamagedTooBothAreSetAsideAndTheGameStartsFresh) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    {
        auto store = PrefsStore::Open(file);
        store->SetString("stats", "lost");
        ASSERT_TRUE(store->Flush());
    }
    WriteFile(file, "not a store");
    const auto copy = PrefsStore::LastGoodCopyOf(file);
    fs::resize_file(copy, fs::file_size(copy) - 10);

    LogCapture log;
    auto store = PrefsStore::Open(file);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("stats"));
    EXPECT_TRUE(log.Contains("are both damaged", LogLevel::Error));
    EXPECT_TRUE(log.Contains("a fresh store is used", LogLevel::Error));
    EXPECT_EQ(AsideCount(dir.Path(), "prefs.db"), 2) << "the store and the restored copy";
    EXPECT_EQ(AsideCount(dir.Path(), "prefs.db.last-good"), 1);
    store->SetString("stats", "new");
    EXPECT_TRUE(store->Flush());
    store.reset();
    EXPECT_EQ(RecordInCopy(file), "new");
}

// What a reopened store's first flush does with the copy: the one left at the last close is kept
// through the first minute; a store that has none (removed, or written before copies were kept)
// gets one at once.
TEST(PrefsLastGoodCopy, AReopenedStoreKeepsTheCopyOfItsLastCloseForAMinuteOrWritesOneWhenNoneIsThere) {
    const struct {
        const char* name;
        bool removeCopy;
        const char* afterFirstFlush;
    } cases[] = {
        {"copy of the last close", false, "closed"},
        {"no copy", true, "playing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir / "prefs.db";
        {
            auto store = PrefsStore::Open(file);
            store->SetString("stats", "closed");
            ASSERT_TRUE(store->Flush());
        }
        ASSERT_EQ(RecordInCopy(file), "closed");
        if (c.removeCopy) fs::remove(PrefsStore::LastGoodCopyOf(file));

        FakeClock clock;
        auto store = PrefsStore::Open(file, clock.Options());
        store->SetString("stats", "playing");
        ASSERT_TRUE(store->Flush());
        EXPECT_EQ(RecordInCopy(file), c.afterFirstFlush);
        clock.now += std::chrono::minutes(1);
        store->SetString("stats", "a minute on");
        ASSERT_TRUE(store->Flush());
        EXPECT_EQ(RecordInCopy(file), "a minute on");
    }
}

TEST(PrefsLastGoodCopy, AStoreThatCannotSaveWritesNoCopy) {
    auto store = PrefsStore::InMemory();
    LogCapture log;
    EXPECT_FALSE(store->BackUp());
    EXPECT_TRUE(log.Contains("no last good copy", LogLevel::Error));
}

}  // namespace
