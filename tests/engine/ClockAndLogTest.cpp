// Clocks (frame clocks and the calendar clock) and the debug log.

#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/time/SystemClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace engine;

namespace {

TEST(ClockTest, SecondsBecomeWholeTicks) {
    EXPECT_EQ(SecondsToTicks(0.5), 500'000);
    // 1/60 s is 16,666.67 us, so the conversion rounds to the nearest tick; cutting off would give
    // 16'666.
    EXPECT_EQ(SecondsToTicks(1.0 / 60.0), 16'667);
    EXPECT_EQ(SecondsToTicks(0.1f), 100'000);  // a float 0.1 is not exactly 0.1
    EXPECT_EQ(SecondsToTicks(-0.25), -250'000);
    EXPECT_DOUBLE_EQ(TicksToSeconds(1'500'000), 1.5);
}

TEST(ClockTest, RealClockStartsAtZeroAndCapsAStall) {
    RealClock clock(/*maxStep=*/1'000);
    EXPECT_EQ(clock.NextFrameStep(), 0);
    // The sleep lasts at least 5,000 us, five times the cap, so the second step is cut to 1'000.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(clock.NextFrameStep(), 1'000);
}

TEST(SystemClockTest, FileTimeAndLocalTicksAgreeWithTheCalendar) {
    // 2024-03-01 12:00:00 UTC is 1709294400 s after the Unix epoch.
    const std::int64_t fileTime = kFileTimeUnixEpoch + 1'709'294'400LL * 10'000'000;
    // File time is UTC in units of 100 ns, 10,000,000 to the second; the two-hour offset shows
    // only in LocalTicks, as 7,200 s.
    ManualSystemClock clock(fileTime, /*localOffsetSeconds=*/2 * 3600);
    // Ticks count from year 1; the Unix epoch is 62135596800 s after it.
    EXPECT_EQ(clock.LocalTicks(), (62'135'596'800LL + 1'709'294'400LL + 7'200) * 10'000'000);
    clock.AdvanceSeconds(60);
    EXPECT_EQ(clock.UtcFileTime(), fileTime + 600'000'000);

    // Install is given a pointer to a clock on this stack, so the null install below must come
    // before the test ends.
    SystemClock::Install(&clock);
    EXPECT_EQ(SystemClock::Current().UtcFileTime(), fileTime + 600'000'000);
    // The offset moves both readings of whichever clock is in force.
    SystemClock::SetOffsetSeconds(600);
    EXPECT_EQ(SystemClock::Current().UtcFileTime(), fileTime + 600'000'000 + 6'000'000'000);
    // Read directly, the manual clock lacks the extra 600 s; read through Current it has them. The
    // offset therefore belongs to the shared access, not to the clock.
    EXPECT_EQ(SystemClock::Current().LocalTicks(), clock.LocalTicks() + 6'000'000'000);
    SystemClock::SetOffsetSeconds(0);
    EXPECT_EQ(SystemClock::Current().UtcFileTime(), fileTime + 600'000'000);
    SystemClock::Install(nullptr);

    const std::int64_t now = SystemClock::Current().UtcFileTime();
    const std::int64_t unixNow = std::chrono::duration_cast<std::chrono::seconds>(
                                     std::chrono::system_clock::now().time_since_epoch()).count();
    // Both sides are cut to whole seconds and read one after the other, so they can differ by one
    // across a second's boundary.
    EXPECT_NEAR(static_cast<double>((now - kFileTimeUnixEpoch) / 10'000'000), static_cast<double>(unixNow), 2.0);
}

TEST(LogTest, CaptureSeesEveryLevelWhileTheSettingFiltersOutput) {
    // The level is shared by the whole process, so it is saved here and put back at the end for
    // the tests that follow.
    const LogLevel before = Log::Level();
    Log::SetLevel(LogLevel::Error);
    {
        LogCapture log;
        Log::Debug("quiet {}", 1);
        Log::Warning("careful {}", 2);
        Log::Error("broken {}", 3);
        EXPECT_TRUE(log.Contains("quiet 1", LogLevel::Debug));
        EXPECT_TRUE(log.Contains("careful 2", LogLevel::Warning));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        // The level argument is not a minimum: a line logged as Error is not found when Warning is
        // asked for.
        EXPECT_FALSE(log.Contains("broken 3", LogLevel::Warning));
        {
            LogCapture inner;  // nested captures both see a line
            Log::Info("both");
            EXPECT_TRUE(inner.Contains("both"));
        }
        EXPECT_TRUE(log.Contains("both"));
    }
    Log::SetLevel(before);
}

TEST(LogTest, LevelsParseFromTheirNames) {
    struct Case {
        const char* text;
        bool ok;
        LogLevel level;
    };
    for (Case c : {Case{"debug", true, LogLevel::Debug}, Case{"info", true, LogLevel::Info},
                   Case{"warning", true, LogLevel::Warning}, Case{"error", true, LogLevel::Error},
                   Case{"off", true, LogLevel::Off}, Case{"loud", false, LogLevel::Info}, Case{"", false, LogLevel::Info}}) {
        // The refused texts, "loud" and the empty one, must return false and leave the level at
        // this starting Info.
        LogLevel level = LogLevel::Info;
        EXPECT_EQ(Log::ParseLevel(c.text, level), c.ok) << c.text;
        EXPECT_EQ(level, c.level) << c.text;
    }
}

}  // namespace
