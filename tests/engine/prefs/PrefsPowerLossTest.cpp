// Power cut in the middle of saving, a thousand times over: the game's save path (the record and
// a few keys set through engine::Prefs, then Prefs::Save) on a file layer that drops or tears what
// was not synced. After each cut the store opens without being repaired and holds every value of
// the last save that reported success.

#include "PowerLossVfs.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "support/TempDir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;
using engine::PrefsStore;
using facadia::test::PowerLossVfs;
using facadia::test::TempDir;

// Everything the store holds after save number `n`: the record, counters, and slots whose sizes
// vary so that pages split, merge and move as saves go on.
std::map<std::string, std::string> ValuesAfter(int n) {
    std::map<std::string, std::string> values;
    if (n == 0) return values;
    std::string record = fmt::format("{{\"currentLevel\":{},\"gemCount\":{},\"unlockedSponges\":[", n, n * 7);
    while (record.size() < 2000) record += fmt::format("\"sponge_{}\",", n);
    values["stats"] = record + "\"last\"]}";
    for (int slot = 0; slot < 12; ++slot) {
        const int last = n - ((n - slot) % 12 + 12) % 12;  // the last save that wrote this slot
        if (last <= 0) continue;
        values[fmt::format("slot{}", slot)] = std::string(static_cast<std::size_t>(200 + (last * 397) % 1500), static_cast<char>('a' + last % 26)) + std::to_string(last);
    }
    return values;
}

void Save(int n) {
    Prefs::SetInt("save", n);
    for (const auto& [key, value] : ValuesAfter(n)) Prefs::SetString(key, value);
}

// The save number the open store holds, or -1 when its values are not exactly one save's.
int SaveFound() {
    const int n = Prefs::GetInt("save");
    for (const auto& [key, value] : ValuesAfter(n))
        if (Prefs::GetString(key) != value) return -1;
    for (int slot = 0; slot < 12; ++slot) {
        const std::string key = fmt::format("slot{}", slot);
        if (ValuesAfter(n).count(key) == 0 && Prefs::HasKey(key)) return -1;
    }
    return n;
}

struct Outcome {
    int cuts = 0;
    int lostSaves = 0;     // cuts after which a save that reported success was missing
    int damaged = 0;       // opens that found the store damaged
};

Outcome CutRepeatedly(int cuts, PowerLossVfs::Loss loss, bool syncCommits, std::uint64_t seed) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    PowerLossVfs vfs(seed);
    std::mt19937 random(static_cast<std::uint32_t>(seed));
    PrefsStore::Options options;
    options.attempts = 1;
    options.syncCommits = syncCommits;
    Outcome outcome;
    int lastReported = 0;
    for (int cut = 0; cut < cuts; ++cut) {
        LogCapture log;
        Prefs::Use(PrefsStore::Open(file, options));
        if (!Prefs::Store().IsPersistent() || log.Contains("damaged") ||
            Prefs::Store().Pragma("integrity_check") != "ok")
            ++outcome.damaged;
        const int found = SaveFound();
        if (found < lastReported) ++outcome.lostSaves;
        // A save cut after its commit reached the disk may be there though it was not reported.
        if (found < 0 || found > lastReported + 1) {
            ADD_FAILURE() << "cut " << cut << ": the store holds no one save's values (save " << found << ", last reported "
                          << lastReported << ")";
            break;
        }
        lastReported = std::max(found, 0);

        // Far enough to fall anywhere in a save, its last good copy, or a checkpoint of the journal.
        vfs.ArmCut(1 + static_cast<int>(random() % 80), loss);
        for (int n = lastReported + 1; !vfs.PowerLost(); ++n) {
            Save(n);
            if (Prefs::Save()) lastReported = n;
            if (n > lastReported + 1) break;  // a failure without the cut: reported below
        }
        if (!vfs.PowerLost()) {
            ADD_FAILURE() << "cut " << cut << ": a save failed before the power went";
            break;
        }
        Prefs::Use(nullptr);
        vfs.ApplyCut();
        ++outcome.cuts;
    }
    Prefs::Use(nullptr);
    return outcome;
}

class PrefsPowerLoss : public ::testing::Test {
protected:
    void SetUp() override {
        _level = engine::Log::Level();
        engine::Log::SetLevel(LogLevel::Off);  // thousands of failed saves, each logged
    }
    void TearDown() override { engine::Log::SetLevel(_level); }

private:
    LogLevel _level = LogLevel::Info;
};

// 500 cuts dropping every unsynced write, and 500 keeping a torn part of them.
TEST_F(PrefsPowerLoss, EveryReportedSaveSurvivesCutsThatDropUnsyncedWrites) {
    const Outcome outcome = CutRepeatedly(500, PowerLossVfs::Loss::DropAll, true, 20261223);
    EXPECT_EQ(outcome.cuts, 500);
    EXPECT_EQ(outcome.damaged, 0);
    EXPECT_EQ(outcome.lostSaves, 0);
}

TEST_F(PrefsPowerLoss, EveryReportedSaveSurvivesCutsThatTearUnsyncedWrites) {
    const Outcome outcome = CutRepeatedly(500, PowerLossVfs::Loss::KeepTorn, true, 1225);
    EXPECT_EQ(outcome.cuts, 500);
    EXPECT_EQ(outcome.damaged, 0);
    EXPECT_EQ(outcome.lostSaves, 0);
}

// The same cuts on a store that does not wait for the disk lose saves it reported as done: the
// test above can fail.
TEST_F(PrefsPowerLoss, WithoutSyncedCommitsReportedSavesAreLost) {
    const Outcome outcome = CutRepeatedly(20, PowerLossVfs::Loss::DropAll, false, 7);
    EXPECT_EQ(outcome.cuts, 20);
    EXPECT_GT(outcome.lostSaves, 0);
}

}  // namespace
