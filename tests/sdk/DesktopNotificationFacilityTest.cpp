/*
 * Checks how reminders become per-user systemd timers and how they are cancelled, without starting
 * a process. A fixture installs a clock that stands still and hands each facility a runner that
 * records argument lists, which the tests compare word for word. Facilities made within one test
 * share its directory, so a second one reads the schedule the first left there, as a later run
 * would. Tests clear the recorded commands between steps, so that a count covers just the step
 * after.
 */
#include "sdk/notifications/DesktopNotificationFacility.h"

#include "engine/log/Log.h"
#include "engine/time/SystemClock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace facadia::test {
namespace {

using notifications::DesktopNotificationFacility;
using Command = std::vector<std::string>;

// Ticks are 100 ns long, so a day is 86400 * 10'000'000 = 864'000'000'000 of them.
constexpr std::int64_t kSecond = 10'000'000;

// Stands in for the process launcher: it stores the argument list and reports success, so the
// facility carries on as if the command had worked.
class RecordingRunner final : public notifications::CommandRunner {
public:
    explicit RecordingRunner(std::vector<Command>& commands) : _commands(commands) {}
    bool Run(const Command& argv) override {
        _commands.push_back(argv);
        return true;
    }

private:
    // A reference to the fixture's list, because the facility owns the runner and the record has
    // to outlast both.
    std::vector<Command>& _commands;
};

// A desktop with everything present; tests switch off one service to reach the fallback.
DesktopNotificationFacility::Services Desktop() {
    DesktopNotificationFacility::Services s;
    s.systemdRun = "/usr/bin/systemd-run";
    s.systemctl = "/usr/bin/systemctl";
    s.notifySend = "/usr/bin/notify-send";
    s.userManager = s.sessionBus = true;
    return s;
}

class DesktopNotificationFacilityTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the clock exists when it is installed; the
    // destructor's body runs before they are destroyed, so no dangling clock stays installed.
    DesktopNotificationFacilityTest() { engine::SystemClock::Install(&clock); }
    ~DesktopNotificationFacilityTest() override { engine::SystemClock::Install(nullptr); }

    // The channel must be registered under the id the tests send with; its name comes back as
    // --app-name in the command.
    std::unique_ptr<DesktopNotificationFacility> Make(DesktopNotificationFacility::Services services = Desktop()) {
        auto facility = std::make_unique<DesktopNotificationFacility>(dir.Path(), services,
                                                                      std::make_unique<RecordingRunner>(commands));
        notifications::NotificationChannel channel;
        channel.id = "com.facadia.game";
        channel.name = "Facadia Deluxe";
        facility->RegisterNotificationChannel(channel);
        return facility;
    }
    // The fire time is absolute, counted from the still clock, so the delay the facility works out
    // is exactly `seconds`.
    notifications::Notification In(std::int64_t seconds, std::string title, std::string text) const {
        return {std::move(title), std::move(text), "", "app_icon", clock.LocalTicks() + seconds * kSecond};
    }

    TempDir dir;
    engine::ManualSystemClock clock{133'000'000'000'000'000, 0};
    std::vector<Command> commands;
};

TEST_F(DesktopNotificationFacilityTest, EachReminderBecomesAUserTimerShowingItWithItsTextsAsArguments) {
    auto facility = Make();
    // The leading dash and the shell characters would change the command if the texts were read as
    // options or passed through a shell.
    facility->SendNotification(In(86400, "-Paint; rm -rf ~", "Walls $(miss) you"), "com.facadia.game");

    ASSERT_EQ(commands.size(), 1u);
    const auto schedule = facility->Schedule();
    ASSERT_EQ(schedule.size(), 1u);
    // The unit's name is generated, so the test reads it from the schedule and fixes just its
    // prefix.
    const std::string& unit = schedule[0].unit;
    EXPECT_EQ(unit.rfind("facadia-reminder-", 0), 0u);
    // The first -- ends systemd-run's options, the second notify-send's, so a title starting with
    // a dash stays a title.
    EXPECT_EQ(commands[0], (Command{"/usr/bin/systemd-run", "--user", "--quiet", "--collect", "--unit=" + unit,
                                    "--on-active=86400s", "--timer-property=AccuracySec=1s", "--",
                                    "/usr/bin/notify-send", "--app-name=Facadia Deluxe", "--icon=app_icon", "--",
                                    "-Paint; rm -rf ~", "Walls $(miss) you"}));
    EXPECT_EQ(schedule[0].title, "-Paint; rm -rf ~");
    EXPECT_EQ(schedule[0].fireTimeLocalTicks, clock.LocalTicks() + 86400 * kSecond);
}

// The schedule lives in the data directory, so the next run's cancel stops this run's timers.
TEST_F(DesktopNotificationFacilityTest, CancelStopsEveryScheduledTimerEvenFromTheNextRun) {
    {
        // The block destroys the first facility before the next is made, leaving the directory as
        // the link between them.
        auto facility = Make();
        facility->SendNotification(In(3600, "A", "a"), "com.facadia.game");
        facility->SendNotification(In(7200, "B", "b"), "com.facadia.game");
    }
    auto next = Make();
    const auto schedule = next->Schedule();
    ASSERT_EQ(schedule.size(), 2u);
    // Both were sent at the same clock reading, yet need names of their own to be stopped
    // separately.
    EXPECT_NE(schedule[0].unit, schedule[1].unit);
    commands.clear();
    next->CancelAllNotifications();

    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], (Command{"/usr/bin/systemctl", "--user", "stop", "--", schedule[0].unit + ".timer",
                                    schedule[1].unit + ".timer"}));
    EXPECT_TRUE(next->Schedule().empty());
    commands.clear();
    next->CancelAllNotifications();
    EXPECT_TRUE(commands.empty());  // nothing left to stop
}

TEST_F(DesktopNotificationFacilityTest, RemindersOutsideAMinuteToThirtyDaysOrBeyondSixteenAreRefused) {
    auto facility = Make();
    engine::LogCapture log;
    // One second outside each end of the range: 59 s, and 2'592'001 s against a limit of 2'592'000
    // s.
    facility->SendNotification(In(59, "Soon", "x"), "com.facadia.game");
    facility->SendNotification(In(30 * 86400 + 1, "Late", "x"), "com.facadia.game");
    // Delays run from 60 s, itself accepted, to 76 s, so the count alone refuses the last: R0 to
    // R15 fill the sixteen places and R16 makes the third warning.
    for (int i = 0; i < 17; ++i) {
        std::string title = "R";  // built in two steps: GCC 12 at -O3 warns falsely on "R" + to_string
        title += std::to_string(i);
        facility->SendNotification(In(60 + i, title, "x"), "com.facadia.game");
    }

    EXPECT_EQ(commands.size(), 16u);
    EXPECT_EQ(facility->Schedule().size(), 16u);
    EXPECT_EQ(facility->Schedule().back().title, "R15");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
}

// Without a user service manager or a notification service the schedule is only recorded,
// and the log says so once.
TEST_F(DesktopNotificationFacilityTest, WithoutTheServicesItRecordsOnlyAndSaysSoOnce) {
    auto noManager = Desktop();
    noManager.userManager = false;
    auto noShower = Desktop();
    noShower.notifySend.clear();
    for (const auto& services : {noManager, noShower}) {
        commands.clear();
        auto facility = Make(services);
        // Both rounds use one directory, so the second starts with the first's "C" on record; this
        // clears it.
        facility->CancelAllNotifications();
        engine::LogCapture log;
        facility->SendNotification(In(3600, "A", "a"), "com.facadia.game");
        facility->SendNotification(In(3600, "B", "b"), "com.facadia.game");
        // Cancelling empties the record though no command can run, which is why "C" is later found
        // alone.
        facility->CancelAllNotifications();
        facility->SendNotification(In(3600, "C", "c"), "com.facadia.game");

        EXPECT_TRUE(commands.empty());
        ASSERT_EQ(facility->Schedule().size(), 1u);
        EXPECT_EQ(facility->Schedule()[0].title, "C");
        int told = 0;
        // The comparison adds 1 for a matching line and 0 otherwise.
        for (const auto& line : log.Lines()) told += line.text.find("only recorded") != std::string::npos;
        EXPECT_EQ(told, 1);
    }
}

TEST_F(DesktopNotificationFacilityTest, AScheduleFileNamingForeignUnitsNeverReachesSystemctl) {
    // The first name lacks the prefix, the second has it but ends in ";x"; just the third has the
    // form of a generated name.
    WriteFile(dir / "notifications.json",
              R"({"reminders":[{"unit":"ssh-agent"},{"unit":"facadia-reminder-1-2;x"},{"unit":"facadia-reminder-7-1"}]})");
    auto facility = Make();
    facility->CancelAllNotifications();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], (Command{"/usr/bin/systemctl", "--user", "stop", "--", "facadia-reminder-7-1.timer"}));
}

// One reminder with a value of the wrong type is dropped with one line, the others stay, and the
// file is written again without it, so the next run does not meet it again.
TEST_F(DesktopNotificationFacilityTest, AWrongTypedReminderIsDroppedWithALineAndTheFileRewritten) {
    // Each entry breaks one field, or the entry's whole shape, and is paired with the reason
    // logged. The last number is 2^64 - 1, whole but too large for a signed 64-bit tick count.
    const struct {
        const char* entry;
        const char* line;
    } cases[] = {
        {R"({"unit":7})", "'unit' is not a text"},
        {R"({"unit":"facadia-reminder-1-1","title":null})", "'title' is not a text"},
        {R"({"unit":"facadia-reminder-1-1","text":5})", "'text' is not a text"},
        {R"({"unit":"facadia-reminder-1-1","fireTimeLocalTicks":1e300})", "'fireTimeLocalTicks' is not a whole number"},
        {R"({"unit":"facadia-reminder-1-1","fireTimeLocalTicks":18446744073709551615})", "'fireTimeLocalTicks' is not a whole number"},
        {R"("a text")", "it is not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        commands.clear();
        // The bad entry comes first, hence "reminder 0" in the message, and the good one after it
        // shows that reading goes on.
        WriteFile(dir / "notifications.json",
                  std::string(R"({"reminders":[)") + c.entry + R"(,{"unit":"facadia-reminder-7-1","title":"Kept"}]})");
        // Capturing starts before the facility exists, so a warning given while it loads is
        // counted.
        engine::LogCapture log;
        auto facility = Make();
        const auto schedule = facility->Schedule();
        ASSERT_EQ(schedule.size(), 1u);
        EXPECT_EQ(schedule[0].title, "Kept");
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(std::string("reminder 0 of ") + (dir / "notifications.json").string() + " is dropped: " + c.line,
                                 engine::LogLevel::Warning));
        {
            engine::LogCapture again;
            EXPECT_EQ(Make()->Schedule().size(), 1u);
            EXPECT_EQ(again.Count(engine::LogLevel::Warning), 0) << "the file was written again without it";
        }

        facility->SendNotification(In(3600, "New", "one"), "com.facadia.game");
        EXPECT_EQ(facility->Schedule().size(), 2u);
        facility->CancelAllNotifications();
        ASSERT_FALSE(commands.empty());
        // Four fixed words and two units make six; the kept reminder comes first, at index 4,
        // ahead of the new one.
        ASSERT_EQ(commands.back().size(), 6u) << "both reminders are stopped";
        EXPECT_EQ(commands.back()[4], "facadia-reminder-7-1.timer");
    }
}

}  // namespace
}  // namespace facadia::test
