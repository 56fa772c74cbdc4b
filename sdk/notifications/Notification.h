#pragma once
// One local notification as it is handed to the facility.

#include <cstdint>
#include <string>

namespace notifications {

struct Notification {
    std::string title;
    std::string text;
    /// Empty: the facility's default.
    std::string smallIcon;
    std::string largeIcon;
    /// When it fires, in the device's local time (engine::SystemClock::LocalTicks units).
    std::int64_t fireTimeLocalTicks = 0;
};

}  // namespace notifications
