/*
 * Checks whole-second time and named "time stones", moments kept as decimal text in the
 * preferences under the prefix "RTIME_". A manual clock and an in-memory store replace the real
 * ones around each test, so elapsed times are exact. Stones are set and measured through
 * TimeManager first; then texts are written straight into the store to show how good, extreme and
 * malformed values are read.
 */
#include "game/app/TimeManager.h"

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/time/SystemClock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using App::TimeManager;
using engine::Prefs;

// 2026-12-22 12:00:00.7 UTC as file time: a fraction of a second that Now() must drop.
constexpr std::int64_t kNoonFileTime = engine::kFileTimeUnixEpoch + 1'797'940'800LL * 10'000'000 + 7'000'000;
// Integer division drops the 0.7 of a second, leaving 13'442'414'400.
constexpr std::int64_t kNoonSeconds = kNoonFileTime / 10'000'000;

class TimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Use(engine::PrefsStore::InMemory());
        engine::SystemClock::Install(&clock);
    }
    void TearDown() override {
        // The installed clock is a member of this fixture, so it must be uninstalled before the
        // fixture is destroyed.
        engine::SystemClock::Install(nullptr);
        Prefs::Use(nullptr);
    }
    engine::ManualSystemClock clock{kNoonFileTime};
};

TEST_F(TimeManagerTest, NowCountsWholeSecondsSince1601) {
    EXPECT_EQ(TimeManager::Now(), 13'442'414'400LL);
    EXPECT_EQ(TimeManager::Now(), kNoonSeconds);
    // 0.7 s plus 2'999'999 ticks of 100 ns is 0.9999999 s; one tick more would be the next second.
    clock.SetUtcFileTime(kNoonFileTime + 2'999'999);  // still the same second
    EXPECT_EQ(TimeManager::Now(), kNoonSeconds);
}

TEST_F(TimeManagerTest, StonesMeasureTheSecondsSinceTheyWereSet) {
    EXPECT_FALSE(TimeManager::HasTimeStone("leave"));
    // A missing stone gives -1. Stones set ahead also give negative results, so HasTimeStone is
    // the way to ask whether one exists.
    EXPECT_EQ(TimeManager::TimePassed("leave"), -1);

    TimeManager::SetTimeStone("leave");
    EXPECT_TRUE(TimeManager::HasTimeStone("leave"));
    EXPECT_EQ(Prefs::GetString("RTIME_leave"), std::to_string(kNoonSeconds));
    EXPECT_EQ(TimeManager::TimePassed("leave"), 0);
    clock.AdvanceSeconds(3600);
    EXPECT_EQ(TimeManager::TimePassed("leave"), 3600);
    EXPECT_FALSE(TimeManager::HasTimeStone("other"));

    // The second argument shifts the stored moment from now: 60 ahead reads as -60 passed, and 90
    // back reads as 90.
    TimeManager::SetTimeStone("leave", 60);  // replaces the earlier moment
    EXPECT_EQ(TimeManager::TimePassed("leave"), -60);
    TimeManager::SetTimeStone("leave", -90);
    EXPECT_EQ(TimeManager::TimePassed("leave"), 90);
}

TEST_F(TimeManagerTest, StoredTextsAreReadAsDecimalMoments) {
    struct Case {
        const char* stored;
        std::int32_t passed;
        bool logged;
    };
    // The difference is narrowed to its low 32 bits. For "0" that is 13'442'414'400 less three
    // times 2^32, or 557'512'512. The smallest 64-bit value gives the same, since its low 32 bits
    // are zero. Trailing letters, fractions and numbers beyond 64 bits are refused whole.
    const Case cases[] = {
        {"13442414400", 0, false},
        {"13442413600", 800, false},
        {"-5", static_cast<std::int32_t>(static_cast<std::uint32_t>(kNoonSeconds + 5)), false},
        {"0", static_cast<std::int32_t>(static_cast<std::uint32_t>(kNoonSeconds)), false},  // low 32 bits
        {"-9223372036854775808", static_cast<std::int32_t>(static_cast<std::uint32_t>(kNoonSeconds)), false},
        {"", -1, true},
        {"yesterday", -1, true},
        {"12abc", -1, true},
        {"1.5", -1, true},
        {"99999999999999999999", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Prefs::SetString("RTIME_leave", c.stored);
        // A new capture for each case keeps an earlier case's message from counting for this one.
        engine::LogCapture log;
        EXPECT_EQ(TimeManager::TimePassed("leave"), c.passed);
        EXPECT_EQ(log.Contains(std::string("RTIME_leave holds no moment: ") + c.stored), c.logged);
    }
}

}  // namespace
