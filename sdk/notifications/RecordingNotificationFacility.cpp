/*
 * Each send is stored twice, in the pending list and in the history, so a cancel empties the first
 * and raises the counter while the history keeps everything.
 */
#include "sdk/notifications/RecordingNotificationFacility.h"

namespace notifications {

void RecordingNotificationFacility::CancelAllNotifications() {
    _pending.clear();
    ++_cancels;
}

void RecordingNotificationFacility::RegisterNotificationChannel(const NotificationChannel& channel) {
    _channels.push_back(channel);
}

void RecordingNotificationFacility::SendNotification(const Notification& notification, const std::string& channelId) {
    _pending.push_back({notification, channelId});
    _history.push_back({notification, channelId});
}

}  // namespace notifications
