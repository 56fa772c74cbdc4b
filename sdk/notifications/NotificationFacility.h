#pragma once
// What the game asks of the device's local notification facility: cancel all of the
// application's notifications, register a channel, schedule a notification on a channel.
// A recording facility serves headless runs and tests; the desktop one turns each notification
// into a user timer that shows it.

#include "sdk/notifications/Notification.h"
#include "sdk/notifications/NotificationChannel.h"

#include <memory>
#include <string>

namespace notifications {

class NotificationFacility {
public:
    /// Each scheduled notification becomes something that waits on the player's machine: no more
    /// than this many are kept at once...
    static constexpr int kMaxScheduled = 16;
    /// ...and only within a minute to 30 days of now.
    static constexpr std::int64_t kMinDelaySeconds = 60;
    static constexpr std::int64_t kMaxDelaySeconds = 30LL * 24 * 60 * 60;

    virtual ~NotificationFacility() = default;

    /// Removes every scheduled (and, where the facility can, shown) notification of the application.
    virtual void CancelAllNotifications() = 0;
    /// Registers (or updates) a channel.
    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    /// Schedules `notification` on the channel `channelId`.
    virtual void SendNotification(const Notification& notification, const std::string& channelId) = 0;

    /// The facility in force: a recording one unless another was installed.
    static NotificationFacility& Current();
    /// Installs `facility`; null goes back to a fresh recording one.
    static void Install(std::unique_ptr<NotificationFacility> facility);
};

}  // namespace notifications
