#pragma once
// A notification facility that only remembers what it was asked: headless runs and tests.

#include "sdk/notifications/NotificationFacility.h"

#include <vector>

namespace notifications {

class RecordingNotificationFacility final : public NotificationFacility {
public:
    struct Scheduled {
        Notification notification;
        std::string channelId;
    };

    void CancelAllNotifications() override;
    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    void SendNotification(const Notification& notification, const std::string& channelId) override;

    /// Notifications scheduled since the last cancel.
    const std::vector<Scheduled>& Pending() const { return _pending; }
    /// Every notification scheduled, cancelled ones included.
    const std::vector<Scheduled>& History() const { return _history; }
    /// Channels registered, in order (a re-registration appears again).
    const std::vector<NotificationChannel>& Channels() const { return _channels; }
    /// How many times everything was cancelled.
    int CancelCount() const { return _cancels; }

private:
    std::vector<Scheduled> _pending;
    std::vector<Scheduled> _history;
    std::vector<NotificationChannel> _channels;
    int _cancels = 0;
};

}  // namespace notifications
