#pragma once
// A notification channel: how the notifications sent on it are presented.

#include <cstdint>
#include <string>
#include <vector>

namespace notifications {

/// The facility's scale: none 0, low 2, default 3, high 4.
enum class Importance : int { None = 0, Low = 2, Default = 3, High = 4 };
/// The facility's scale: secret -1, private 0, public 1.
enum class LockScreenVisibility : int { Secret = -1, Private = 0, Public = 1 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    std::vector<std::int64_t> vibrationPattern;
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Private;
};

}  // namespace notifications
