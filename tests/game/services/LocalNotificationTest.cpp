/*
 * Checks when the reminder component schedules notifications, which text it picks and which
 * entries it passes over. Each test fills the entry list in the global configuration, calls NewRun
 * to start the component in a fresh world, then pauses or quits that world to make it schedule. A
 * recording facility keeps what is pending, sent and cancelled, and a clock moved by hand fixes
 * the fire times. The turn counters live in the preferences, so they and the facility's records
 * carry over when NewRun replaces the world.
 */
#include "game/services/LocalNotification.h"

#include "game/config/GlobalConfig.h"
#include "sdk/notifications/NotificationFacility.h"
#include "sdk/notifications/RecordingNotificationFacility.h"

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/SystemClock.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace facadia::test {
namespace {

using Manager::LocalNotification;
using Notif = Config::GlobalConfig::Data::Notif;
using notifications::RecordingNotificationFacility;

// Clock ticks in one second. The 64-bit type matters: 86400 * kSecond is 864,000,000,000, too
// large for a 32-bit int.
constexpr std::int64_t kSecond = 10'000'000;
constexpr const char* kObjectName = "Reminders";

class LocalNotificationTest : public ::testing::Test {
protected:
    // Puts test services in the process-wide slots before a world exists. The facility is handed
    // over to its slot, so the raw pointer kept here serves only until the destructor empties that
    // slot.
    LocalNotificationTest() {
        engine::Prefs::Use(engine::PrefsStore::InMemory());
        Config::GlobalConfig::Unload();
        auto owned = std::make_unique<RecordingNotificationFacility>();
        facility = owned.get();
        notifications::NotificationFacility::Install(std::move(owned));
        engine::SystemClock::Install(&clock);
        LocalNotification::OnScheduleNotification.Clear();
    }
    // The world goes first, while the preferences, facility and clock it may use are still in
    // place. The event is static and its subscribers hold test locals by reference, so none may
    // stay for the next test. The clock is a member installed by address and must be withdrawn
    // before it dies.
    ~LocalNotificationTest() override {
        world.reset();
        LocalNotification::OnScheduleNotification.Clear();
        engine::SystemClock::Install(nullptr);
        notifications::NotificationFacility::Install(nullptr);
        Config::GlobalConfig::Unload();
        engine::Prefs::Use(nullptr);
    }

    void SetItems(std::vector<Notif> items) { Config::GlobalConfig::Notifications().items = std::move(items); }
    /// A new run of the game: a fresh world whose reminder component has started.
    LocalNotification& NewRun() {
        // Ends the old run before the next begins, so the two worlds never exist together.
        world.reset();
        world = MakeWorld();
        auto& component = world->GetScene().CreateObject(kObjectName).AddComponent<LocalNotification>();
        // Lets the component start, which is when it cancels whatever an earlier run left pending.
        world->Step();
        return component;
    }
    std::vector<std::string> PendingTitles() const {
        std::vector<std::string> titles;
        for (const auto& s : facility->Pending()) titles.push_back(s.notification.title);
        return titles;
    }
    // Spells out the stored key, for example Reminders.Notif.0.Index, so NewRun must keep using
    // the same object name. A result of 0 can also mean that nothing was stored.
    static std::int32_t Counter(int i) { return engine::Prefs::GetInt(std::string(kObjectName) + ".Notif." + std::to_string(i) + ".Index", 0); }

    engine::ManualSystemClock clock{133'000'000'000'000'000, 3600};
    RecordingNotificationFacility* facility = nullptr;
    std::unique_ptr<engine::World> world;
};

TEST_F(LocalNotificationTest, EachRunThatLeavesTakesTheNextTextOfAnEntryOneDayAhead) {
    SetItems({Notif{86400, {"Paint|The walls miss you", "Gems|Your gift is waiting", "Sponge|A new skin"}}});
    // Three texts over four runs: the turn stands at 0, 1, 2 and 3 before each pick, and 3 comes
    // round to the first text again.
    const std::vector<std::string> expected = {"Paint", "Gems", "Sponge", "Paint"};
    for (std::size_t run = 0; run < expected.size(); ++run) {
        SCOPED_TRACE(run);
        NewRun();
        // Moves time on between start and leave, so the fire time below shows that the delay
        // counts from the leave.
        clock.AdvanceSeconds(1000);
        world->Pause(true);
        ASSERT_EQ(facility->Pending().size(), 1u);
        const auto& scheduled = facility->Pending()[0];
        EXPECT_EQ(scheduled.notification.title, expected[run]);
        EXPECT_EQ(scheduled.notification.fireTimeLocalTicks, clock.LocalTicks() + 86400 * kSecond);
        EXPECT_EQ(scheduled.notification.largeIcon, "app_icon");
        EXPECT_EQ(scheduled.notification.smallIcon, "");
        EXPECT_EQ(scheduled.channelId, engine::Application::Identifier());
        // The turn keeps growing instead of wrapping: after the fourth run it is 4, not 1.
        EXPECT_EQ(Counter(0), static_cast<std::int32_t>(run + 1));
    }
    // History still holds reminders that were cancelled later, so the second run's can be read
    // here.
    EXPECT_EQ(facility->History()[1].notification.text, "Your gift is waiting");
}

TEST_F(LocalNotificationTest, RemindersAreScheduledOnTheFirstLeaveOfARunAndCancelledOnEveryReturn) {
    SetItems({Notif{3600, {"Back|Come back"}}});
    int raised = 0;
    LocalNotification::OnScheduleNotification.Subscribe([&] { ++raised; });
    LocalNotification& reminders = NewRun();
    EXPECT_EQ(facility->CancelCount(), 1);  // cleared at start

    world->Pause(true);
    EXPECT_EQ(PendingTitles(), std::vector<std::string>{"Back"});
    EXPECT_TRUE(reminders.localPushScheduled);
    world->Pause(false);
    EXPECT_EQ(facility->CancelCount(), 2);
    EXPECT_TRUE(facility->Pending().empty());
    // This run has scheduled once already, so neither this pause nor the quit after it sends a
    // reminder, raises the event or moves the turn, although the return emptied the pending list.
    world->Pause(true);
    world->Quit();
    EXPECT_TRUE(facility->Pending().empty());
    EXPECT_EQ(facility->History().size(), 1u);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Counter(0), 1);

    NewRun();  // a quit without a pause schedules too
    world->Quit();
    EXPECT_EQ(facility->Pending().size(), 1u);
}

// A text gives a notification only with a title and a message; the turn moves on either way.
TEST_F(LocalNotificationTest, TextsAreSplitAtTheBarAndNeedATitleAndAMessage) {
    const struct {
        const char* text;
        const char* title;  // null: nothing sent
        const char* message;
    } cases[] = {
        {"Title|Message|dropped", "Title", "Message"},
        {"|No title", nullptr, nullptr},
        {"No message|", nullptr, nullptr},
        {"No bar at all", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"A||B", nullptr, nullptr},
    };
    // One text per entry with an accepted delay, so the text alone decides whether a reminder is
    // sent. In "A||B" the empty part between the bars counts as the message, which is why nothing
    // goes out.
    std::vector<Notif> items;
    for (const auto& c : cases) items.push_back(Notif{600, {c.text}});
    SetItems(items);
    NewRun();
    world->Pause(true);

    ASSERT_EQ(facility->Pending().size(), 1u);
    EXPECT_EQ(facility->Pending()[0].notification.title, "Title");
    EXPECT_EQ(facility->Pending()[0].notification.text, "Message");
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(Counter(static_cast<int>(i)), 1) << cases[i].text;
}

TEST_F(LocalNotificationTest, AnEmptyListOnlyRegistersTheChannelAndRaisesTheEvent) {
    SetItems({});
    int raised = 0;
    // Subscribed ahead of the counting one, which must still be reached after this one throws.
    LocalNotification::OnScheduleNotification.Subscribe([] { throw std::runtime_error("subscriber fails"); });
    LocalNotification::OnScheduleNotification.Subscribe([&] { ++raised; });
    NewRun();
    world->Pause(true);

    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(facility->History().empty());
    ASSERT_EQ(facility->Channels().size(), 1u);
    const auto& channel = facility->Channels()[0];
    EXPECT_EQ(channel.id, engine::Application::Identifier());
    EXPECT_EQ(channel.name, engine::Application::ProductName());
    EXPECT_EQ(channel.description, "Generic notifications");
    EXPECT_EQ(static_cast<int>(channel.importance), 4);
    EXPECT_FALSE(channel.canBypassDnd || channel.canShowBadge || channel.enableLights || channel.enableVibration);
    EXPECT_TRUE(channel.vibrationPattern.empty());
    EXPECT_EQ(static_cast<int>(channel.lockScreenVisibility), 0);
}

// Entries without texts, delays outside a minute to 30 days, and everything past the 16th
// reminder are skipped without moving their turn; a damaged (negative) turn still picks a text.
TEST_F(LocalNotificationTest, SkippedEntriesKeepTheirTurn) {
    // The first three entries are skipped; the next two sit exactly on the limits, 60 s and
    // 2,592,000 s, and are accepted.
    std::vector<Notif> items = {Notif{86400, {}}, Notif{59, {"Soon|Too soon"}}, Notif{30 * 86400 + 1, {"Late|Too late"}},
                                Notif{60, {"Minute|One minute"}}, Notif{30 * 86400, {"Month|Thirty days"}}};
    // These become entries 5 to 19. Entries 3 and 4 take two of the 16 places, so fourteen of
    // these fit: Extra 13, in entry 18, is the last.
    for (int i = 0; i < 15; ++i) items.push_back(Notif{7200, {"Extra " + std::to_string(i) + "|Again", "B|C"}});
    SetItems(items);
    // In C++ the plain remainder of -3 by 2 is -1, which is no index into the texts, yet the pick
    // must land inside the list.
    engine::Prefs::SetInt(std::string(kObjectName) + ".Notif.5.Index", -3);
    engine::LogCapture log;
    NewRun();
    world->Pause(true);

    ASSERT_EQ(facility->Pending().size(), 16u);
    EXPECT_EQ(facility->Pending()[0].notification.title, "Minute");
    EXPECT_EQ(facility->Pending()[1].notification.title, "Month");
    EXPECT_EQ(facility->Pending()[2].notification.title, "B");  // -3 picks the second of two
    EXPECT_EQ(facility->Pending()[15].notification.title, "Extra 13");
    // The skipped entries stay at 0, while entry 5 moves up by one from its damaged value, from -3
    // to -2.
    const int expectedCounters[] = {0, 0, 0, 1, 1, -2};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Counter(i), expectedCounters[i]) << "entry " << i;
    EXPECT_EQ(Counter(18), 1);
    EXPECT_EQ(Counter(19), 0);  // the 17th reminder
    // Entries 0, 1, 2 and 19 are all skipped but only three warnings are expected, so a skip does
    // not always bring a warning of its own.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
}

}  // namespace
}  // namespace facadia::test
