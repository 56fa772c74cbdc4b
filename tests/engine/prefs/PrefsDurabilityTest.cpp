// The store's promises across processes: a SIGKILL in the middle of flushing leaves the last
// completed flush whole, and SIGTERM quits cleanly, saving what was only in memory.

#include "engine/app/QuitSignals.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsFlushSystem.h"
#include "engine/prefs/PrefsStore.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

using engine::PrefsStore;
using facadia::test::TempDir;

constexpr int kIntKeys = 8;

std::string RecordFor(int n) {
    // About the size of the player's record with a long list of skins.
    std::string json = fmt::format("{{\"currentLevel\":{},\"unlockedSponges\":[", n);
    while (json.size() < 2000) json += fmt::format("\"sponge_{}\",", n);
    return json + "\"last\"]}";
}

// Writes generation after generation, reporting each completed flush on `out`, until killed.
[[noreturn]] void WriteForever(const std::filesystem::path& file, int out) {
    auto store = PrefsStore::Open(file);
    for (int n = store->GetInt("k0") + 1;; ++n) {
        for (int k = 0; k < kIntKeys; ++k) store->SetInt(fmt::format("k{}", k), n);
        store->SetString("stats", RecordFor(n));
        if (!store->Flush()) _exit(3);
        if (write(out, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
    }
}

TEST(PrefsDurability, AKilledWriterLeavesTheLastCompletedFlushWhole) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    int lastSeen = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteForever(file, fds[1]);
        }
        close(fds[1]);
        // Kill at a different point each round, while the child is already in its next flush.
        const int flushesBeforeKill = 1 + (round * 7) % 23;
        int reported = lastSeen;
        for (int i = 0; i < flushesBeforeKill; ++i)
            ASSERT_EQ(read(fds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own, status " << status;
        for (int n; read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) reported = n;
        close(fds[0]);

        auto store = PrefsStore::Open(file);
        ASSERT_TRUE(store->IsPersistent());
        const int found = store->GetInt("k0");
        // The flush that was running when the signal came may have committed before it died.
        EXPECT_TRUE(found == reported || found == reported + 1) << found << " after " << reported;
        for (int k = 1; k < kIntKeys; ++k) EXPECT_EQ(store->GetInt(fmt::format("k{}", k)), found);
        EXPECT_EQ(store->GetString("stats"), RecordFor(found));
        lastSeen = found;
    }
}

TEST(PrefsDurability, SigtermQuitsTheWorldAndSavesWhatWasInMemory) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        engine::Prefs::Use(PrefsStore::Open(file));
        engine::QuitSignals::Install();
        auto world = facadia::test::MakeWorld();
        world->AddSystem<engine::QuitOnSignalSystem>(engine::FramePhase::Input);
        world->AddSystem<engine::PrefsFlushSystem>(engine::FramePhase::Late);
        engine::Prefs::SetString("RTIME_leave", "13412345678");  // set, never saved by hand
        const char go = 'g';
        if (write(ready[1], &go, 1) != 1) _exit(4);
        for (int frame = 0; !world->QuitRequested(); ++frame) {
            if (frame > 1'000'000) _exit(5);
            world->Step();
            usleep(100);
        }
        _exit(0);
    }
    close(ready[1]);
    char go = 0;
    ASSERT_EQ(read(ready[0], &go, 1), 1);
    close(ready[0]);
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(PrefsStore::Open(file)->GetString("RTIME_leave"), "13412345678");
}

}  // namespace
