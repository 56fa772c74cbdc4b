#pragma once
// The desktop's notification facility. It keeps the schedule in the user's data directory
// (notifications.json), so that a cancel in the next run still finds what this run scheduled.
// Where the desktop has a user service manager (systemd --user) and a notification service
// (notify-send on a session bus), each notification becomes a transient user timer that shows it:
//
//   systemd-run --user --quiet --collect --unit=<unit> --on-active=<delay>s
//       --timer-property=AccuracySec=1s -- notify-send --app-name=<channel name> [--icon=<icon>]
//       -- <title> <text>
//
// and a cancel stops every timer in the schedule (systemctl --user stop <unit>.timer ...). Helpers
// are started with their arguments as a list, never through a shell, so no text of a reminder
// can become a command. Where either service is missing the schedule is only recorded, and the
// log says so once.
//
// Each reminder waits on the player's machine: at most kMaxScheduled are kept, each from one
// minute to 30 days ahead; others are refused with a warning.

#include "sdk/notifications/CommandRunner.h"
#include "sdk/notifications/NotificationFacility.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace notifications {

class DesktopNotificationFacility final : public NotificationFacility {
public:
    static constexpr const char* kScheduleFileName = "notifications.json";
    static constexpr const char* kUnitPrefix = "facadia-reminder-";

    /// The helpers found on this machine (absolute paths; empty when missing).
    struct Services {
        std::string systemdRun;
        std::string systemctl;
        std::string notifySend;
        bool userManager = false;  ///< a user service manager answers
        bool sessionBus = false;   ///< a session bus for the notification service

        /// Whether timers can be made and shown.
        bool Usable() const;
        /// What this machine has: helpers on PATH, the user manager's socket, the session bus.
        static Services Detect();
    };

    /// A reminder kept in the schedule file.
    struct Entry {
        std::string unit;
        std::string channelId;
        std::string title;
        std::string text;
        std::int64_t fireTimeLocalTicks = 0;
    };

    /// A facility keeping its schedule in `dataRoot` (empty: the engine's data root), using
    /// `services` (default: detected) and `runner` (default: posix_spawn).
    explicit DesktopNotificationFacility(std::filesystem::path dataRoot = {},
                                         std::optional<Services> services = std::nullopt,
                                         std::unique_ptr<CommandRunner> runner = nullptr);

    void CancelAllNotifications() override;
    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    void SendNotification(const Notification& notification, const std::string& channelId) override;

    /// The command that makes the timer `unit` showing `notification` after `delaySeconds`.
    std::vector<std::string> TimerCommand(const Notification& notification, const std::string& appName,
                                          const std::string& unit, std::int64_t delaySeconds) const;
    /// The command that stops the timers `units`.
    std::vector<std::string> CancelCommand(const std::vector<std::string>& units) const;
    /// The reminders in the schedule file.
    std::vector<Entry> Schedule() const;
    /// The schedule file.
    std::filesystem::path ScheduleFile() const { return _scheduleFile; }

private:
    void SaveSchedule(const std::vector<Entry>& entries) const;
    bool TimersUsable();

    std::filesystem::path _scheduleFile;
    Services _services;
    std::unique_ptr<CommandRunner> _runner;
    std::vector<NotificationChannel> _channels;
    std::string _runId;
    int _made = 0;
    bool _toldRecordOnly = false;
};

}  // namespace notifications
