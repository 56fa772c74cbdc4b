/*
 * Schedules the configured reminders when the app is paused or quits, and cancels them at start
 * and on resume. A scheduling pass walks the configured list, picks one text per entry with a
 * counter kept in the prefs, splits it into title and message, and gives it to the notification
 * facility. Subscribers are told once the pass is over.
 */
#include "game/services/LocalNotification.h"

#include "game/config/GlobalConfig.h"
#include "sdk/notifications/NotificationFacility.h"

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/time/SystemClock.h"

#include <exception>
#include <vector>

namespace Manager {
namespace {

using notifications::NotificationFacility;

// One tick is 100 ns, so a delay of 60 s adds 600,000,000 ticks.
constexpr std::int64_t kTicksPerSecond = 10'000'000;

// Every piece between the "|", empty ones kept.
std::vector<std::string> Split(const std::string& text) {
    // The result has at least one piece: "" gives one empty piece, "a|b" two, "a|" gives "a" and
    // an empty one.
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (std::size_t bar; (bar = text.find('|', from)) != std::string::npos; from = bar + 1)
        pieces.push_back(text.substr(from, bar - from));
    pieces.push_back(text.substr(from));
    return pieces;
}

notifications::NotificationChannel Channel() {
    notifications::NotificationChannel channel;
    // `SendNotification` passes this same identifier along with each notification, so change both
    // together.
    channel.id = engine::Application::Identifier();
    channel.name = engine::Application::ProductName();
    channel.description = LocalNotification::kChannelDescription;
    channel.importance = notifications::Importance::High;
    channel.canBypassDnd = channel.canShowBadge = channel.enableLights = channel.enableVibration = false;
    channel.lockScreenVisibility = notifications::LockScreenVisibility::Private;
    return channel;
}

}  // namespace

LocalNotification::ScheduleEvent LocalNotification::OnScheduleNotification;

int LocalNotification::ScheduleEvent::Subscribe(std::function<void()> callback) {
    // An empty callback still uses up an id; unsubscribing that id simply erases nothing.
    const int id = ++_next;
    if (callback) _callbacks[id] = std::move(callback);
    return id;
}

void LocalNotification::ScheduleEvent::Unsubscribe(int id) { _callbacks.erase(id); }

void LocalNotification::ScheduleEvent::Raise() const {
    // Iterating over a copy lets a callback subscribe or unsubscribe meanwhile; one removed during
    // the round is still called in it.
    const auto snapshot = _callbacks;
    for (const auto& [id, callback] : snapshot) {
        // Catching per callback keeps one failure from stopping the others or escaping into the
        // pause and quit handlers.
        try {
            callback();
        } catch (const std::exception& e) {
            engine::Log::Debug("LocalNotification: a schedule subscriber failed: {}", e.what());
        } catch (...) {
            engine::Log::Debug("LocalNotification: a schedule subscriber failed");
        }
    }
}

void LocalNotification::CancelAll() { NotificationFacility::Current().CancelAllNotifications(); }

void LocalNotification::Start() { CancelAll(); }

void LocalNotification::OnApplicationPause(bool paused) {
    if (paused)
        ScheduleLocalPush();
    else
        CancelAll();
}

void LocalNotification::OnApplicationQuit() { ScheduleLocalPush(); }

// The key holds the object's name and the entry's position, so renaming the object or reordering
// the reminders changes which counter an entry uses.
std::string LocalNotification::CounterKey(int i) const {
    return gameObject().name + ".Notif." + std::to_string(i) + ".Index";
}

void LocalNotification::ScheduleLocalPush() {
    // Pause and quit both lead here; the flag keeps a quit that follows a pause from scheduling
    // the reminders twice.
    if (localPushScheduled) return;
    localPushScheduled = true;
    NotificationFacility::Current().RegisterNotificationChannel(Channel());

    const auto items = Config::GlobalConfig::Notifications().items;  // a copy: a subscriber may replace the tree
    int handedOver = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& entry = items[i];
        // This also keeps `count` below from being zero in the modulo.
        if (entry.texts.empty()) continue;
        if (entry.delay < NotificationFacility::kMinDelaySeconds || entry.delay > NotificationFacility::kMaxDelaySeconds) {
            engine::Log::Warning("LocalNotification: reminder {} fires after {} s, outside one minute to 30 days; skipped",
                                 i, entry.delay);
            continue;
        }
        if (handedOver >= NotificationFacility::kMaxScheduled) {
            engine::Log::Warning("LocalNotification: {} reminders are scheduled already; reminder {} skipped",
                                 NotificationFacility::kMaxScheduled, i);
            continue;
        }
        const std::string key = CounterKey(static_cast<int>(i));
        const std::int32_t n = engine::Prefs::GetInt(key, 0);
        // Wraps rather than overflows; a negative count (a damaged store) still picks a text.
        engine::Prefs::SetInt(key, static_cast<std::int32_t>(static_cast<std::uint32_t>(n) + 1u));
        const auto count = static_cast<std::int64_t>(entry.texts.size());
        // With 3 texts, n = 4 picks 1; n = -1 gives -1 % 3 = -1, then +3 = 2, so it picks 2.
        const auto pick = static_cast<std::size_t>(((n % count) + count) % count);
        // A text that is refused takes no slot, yet its counter has already moved on to the next
        // text.
        if (SendNotification(entry.delay, entry.texts[pick], kLargeIcon)) ++handedOver;
    }
    OnScheduleNotification.Raise();
}

bool LocalNotification::SendNotification(std::int32_t delaySeconds, const std::string& text, const std::string& largIcon) {
    const std::vector<std::string> pieces = Split(text);
    // Pieces after the second are ignored.
    if (pieces.size() < 2 || pieces[0].empty() || pieces[1].empty()) return false;
    return SendNotification(delaySeconds, pieces[0], pieces[1], largIcon);
}

bool LocalNotification::SendNotification(std::int32_t delaySeconds, const std::string& title, const std::string& message,
                                         const std::string& largIcon) {
    notifications::Notification notification;
    notification.title = title;
    notification.text = message;
    notification.largeIcon = largIcon;
    // Widening before multiplying matters: 30 days is 25,920,000,000,000 ticks, far beyond 32
    // bits.
    notification.fireTimeLocalTicks =
        engine::SystemClock::Current().LocalTicks() + static_cast<std::int64_t>(delaySeconds) * kTicksPerSecond;
    NotificationFacility::Current().SendNotification(notification, engine::Application::Identifier());
    return true;
}

}  // namespace Manager
