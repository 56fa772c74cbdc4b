/*
 * Turns each reminder into a transient systemd user timer and mirrors the set in a JSON file, the
 * only state that outlives the process. Nothing of the schedule is cached: sending and cancelling
 * both read the file first and write it back whole. Sending checks the delay and the count, starts
 * the timer, and records the entry last. Cancelling stops the timers named in the file and then
 * empties it. An entry stays in the file until a cancel, whether or not its time has passed.
 * Without the needed services no command runs, but the file is kept the same way.
 */
#include "sdk/notifications/DesktopNotificationFacility.h"

#include "sdk/notifications/SpawnCommandRunner.h"

#include "engine/app/DataPaths.h"
#include "engine/app/Files.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/time/SystemClock.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace notifications {
namespace {

// A tick is 100 nanoseconds. The run id and the delay are both brought to whole seconds with this.
constexpr std::int64_t kTicksPerSecond = 10'000'000;

// Returns the first match in PATH order, or an empty string, which Services reads as "missing". An
// unset PATH falls back to three usual folders; one that is set but empty yields no folder and so
// no match.
std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/local/bin:/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (dir.empty() || dir.front() != '/') continue;  // only absolute folders: no lookup in the working folder
        const std::string candidate = dir + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// The error_code overload does not throw; a path that cannot be examined counts as absent.
bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

// A schedule of kMaxScheduled short reminders is a few kilobytes; anything far larger is not ours.
constexpr std::size_t kMaxScheduleBytes = 1 << 20;

// Reads the string under `key` of `r` into `out` (a missing key leaves it); false when it is there
// but not a string.
bool ReadText(const engine::Json& r, const char* key, std::string& out, std::string& why) {
    const auto it = r.find(key);
    if (it == r.end()) return true;
    if (it->is_string()) {
        out = it->get<std::string>();
        return true;
    }
    why = fmt::format("'{}' is not a text", key);
    return false;
}

// One reminder of the file, or nothing with `why` when one of its values has the wrong type.
std::optional<DesktopNotificationFacility::Entry> ReadEntry(const engine::Json& r, std::string& why) {
    if (!r.is_object()) {
        why = "it is not an object";
        return std::nullopt;
    }
    DesktopNotificationFacility::Entry e;
    // The chain stops at the first bad field, so `why` names that one. A missing "unit" passes
    // here as an empty string and is sorted out by the prefix test in Schedule().
    if (!ReadText(r, "unit", e.unit, why) || !ReadText(r, "channel", e.channelId, why) ||
        !ReadText(r, "title", e.title, why) || !ReadText(r, "text", e.text, why))
        return std::nullopt;
    // Unsigned values need the extra bound because they can exceed the signed range:
    // 9223372036854775807 is taken, 9223372036854775808 is refused. A missing key leaves 0.
    if (const auto it = r.find("fireTimeLocalTicks"); it != r.end()) {
        // Whole ticks only: a float such as 1e300 has no 64-bit value.
        if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<std::uint64_t>() > INT64_MAX)) {
            why = "'fireTimeLocalTicks' is not a whole number of ticks";
            return std::nullopt;
        }
        e.fireTimeLocalTicks = it->get<std::int64_t>();
    }
    return e;
}

}  // namespace

// All five are required together, systemctl included: a timer is not made where it could not be
// stopped again.
bool DesktopNotificationFacility::Services::Usable() const {
    return !systemdRun.empty() && !systemctl.empty() && !notifySend.empty() && userManager && sessionBus;
}

DesktopNotificationFacility::Services DesktopNotificationFacility::Services::Detect() {
    Services s;
    s.systemdRun = FindOnPath("systemd-run");
    s.systemctl = FindOnPath("systemctl");
    s.notifySend = FindOnPath("notify-send");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Left empty when the variable is unset or empty, so that the checks below are skipped instead
    // of probing relative paths in the working folder.
    const std::filesystem::path runtimeDir = runtime && *runtime ? runtime : "";
    s.userManager = !runtimeDir.empty() && Exists(runtimeDir / "systemd" / "private");
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Either sign is enough: an address in the environment or the "bus" entry in the runtime
    // folder. Neither is connected to here.
    s.sessionBus = (bus && *bus) || (!runtimeDir.empty() && Exists(runtimeDir / "bus"));
    return s;
}

// The run id is seconds and process id: a file time of 133500000000000000 in process 4321 gives
// "13350000000-4321". Digits and hyphens only, so the names built from it pass the character test
// in Schedule().
DesktopNotificationFacility::DesktopNotificationFacility(std::filesystem::path dataRoot, std::optional<Services> services,
                                                         std::unique_ptr<CommandRunner> runner)
    : _scheduleFile((dataRoot.empty() ? engine::DataPaths::Root() : dataRoot) / kScheduleFileName),
      _services(services ? *services : Services::Detect()),
      _runner(runner ? std::move(runner) : std::make_unique<SpawnCommandRunner>()),
      // Unit names must not meet those of an earlier run whose timers are still waiting.
      _runId(std::to_string(engine::SystemClock::Current().UtcFileTime() / kTicksPerSecond) + "-" +
             std::to_string(getpid())) {}

// Explains the record-only mode once per facility object, then just returns false.
bool DesktopNotificationFacility::TimersUsable() {
    if (_services.Usable()) return true;
    if (!_toldRecordOnly) {
        _toldRecordOnly = true;
        const bool manager = !_services.systemdRun.empty() && !_services.systemctl.empty() && _services.userManager;
        const bool shower = !_services.notifySend.empty() && _services.sessionBus;
        // Usable() was false, so at least one of the two groups is incomplete; the last branch
        // therefore means that only the showing side is missing.
        const char* missing = !manager && !shower ? "user service manager (systemd --user) or notification service"
                              : !manager          ? "user service manager (systemd --user)"
                                                  : "notification service (notify-send on a session bus)";
        engine::Log::Info("Notifications: no {} here; reminders are only recorded in {}", missing,
                          _scheduleFile.string());
    }
    return false;
}

std::vector<std::string> DesktopNotificationFacility::TimerCommand(const Notification& notification,
                                                                   const std::string& appName, const std::string& unit,
                                                                   std::int64_t delaySeconds) const {
    // The first "--" ends systemd-run's own options, so those after it reach notify-send. The
    // delay counts from the moment the timer starts, not from a clock time.
    std::vector<std::string> command{_services.systemdRun,
                                     "--user",
                                     "--quiet",
                                     "--collect",
                                     "--unit=" + unit,
                                     "--on-active=" + std::to_string(delaySeconds) + "s",
                                     "--timer-property=AccuracySec=1s",
                                     "--",
                                     _services.notifySend,
                                     "--app-name=" + appName};
    if (!notification.largeIcon.empty()) command.push_back("--icon=" + notification.largeIcon);
    // After "--" a title starting with "-" is still a title.
    command.insert(command.end(), {"--", notification.title, notification.text});
    return command;
}

// The ".timer" suffix is needed: systemctl takes a bare name as a ".service", which would leave
// the timer waiting. Callers pass at least one unit.
std::vector<std::string> DesktopNotificationFacility::CancelCommand(const std::vector<std::string>& units) const {
    std::vector<std::string> command{_services.systemctl, "--user", "stop", "--"};
    for (const auto& unit : units) command.push_back(unit + ".timer");
    return command;
}

std::vector<DesktopNotificationFacility::Entry> DesktopNotificationFacility::Schedule() const {
    std::vector<Entry> entries;
    std::ifstream in(_scheduleFile, std::ios::binary);
    if (!in) return entries;
    // One byte more than allowed is asked for, so an oversized file shows itself without being
    // read whole: 1048576 bytes pass, 1048577 do not.
    std::string text(kMaxScheduleBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    engine::Json doc;
    const engine::JsonResult parsed =
        text.size() > kMaxScheduleBytes ? engine::JsonResult::Fail("it is larger than a megabyte") : engine::ParseJson(text, doc);
    // The order matters: `doc` is looked into only after a successful parse, and "reminders" is
    // fetched only once it is known to exist.
    if (!parsed || !doc.is_object() || !doc.contains("reminders") || !doc["reminders"].is_array()) {
        engine::Log::Warning("Notifications: {} is not a schedule ({}); ignored", _scheduleFile.string(),
                             parsed ? "no list of reminders" : parsed.error);
        return entries;
    }
    bool dropped = false;
    std::size_t index = 0;
    // An entry with a foreign unit name is skipped without a warning and does not set `dropped`;
    // it disappears from the file at the next save.
    for (const auto& r : doc["reminders"]) {
        std::string why;
        std::optional<Entry> e = ReadEntry(r, why);
        if (!e) {
            // Said once: the file is written again without it.
            engine::Log::Warning("Notifications: reminder {} of {} is dropped: {}", index, _scheduleFile.string(), why);
            dropped = true;
        } else if (e->unit.rfind(kUnitPrefix, 0) == 0 &&
                   e->unit.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") == std::string::npos) {
            // Only names this facility makes are ever handed to systemctl.
            entries.push_back(std::move(*e));
        }
        // Counts skipped entries too, so a logged number is the zero-based position in the file.
        ++index;
    }
    if (dropped) SaveSchedule(entries);
    return entries;
}

void DesktopNotificationFacility::SaveSchedule(const std::vector<Entry>& entries) const {
    // Starts as an array, not as the default null: an empty schedule must be written as [], or
    // Schedule() would refuse it.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& e : entries)
        list.push_back({{"unit", e.unit},
                        {"channel", e.channelId},
                        {"title", e.title},
                        {"text", e.text},
                        {"fireTimeLocalTicks", e.fireTimeLocalTicks}});
    std::error_code ec;
    std::filesystem::create_directories(_scheduleFile.parent_path(), ec);
    engine::Files::WriteAllText(_scheduleFile, nlohmann::json{{"reminders", list}}.dump(2));
}

void DesktopNotificationFacility::CancelAllNotifications() {
    const std::vector<Entry> entries = Schedule();
    if (!entries.empty() && _services.Usable()) {
        std::vector<std::string> units;
        for (const auto& e : entries) units.push_back(e.unit);
        _runner->Run(CancelCommand(units));
    }
    // A run that finds neither entries nor a file creates none, while an existing file that could
    // not be read as a schedule is replaced by an empty one.
    if (!entries.empty() || Exists(_scheduleFile)) SaveSchedule({});
}

// Channels live in memory only, so register one before sending on it; of its settings, only the
// name reaches the timer.
void DesktopNotificationFacility::RegisterNotificationChannel(const NotificationChannel& channel) {
    for (auto& c : _channels)
        if (c.id == channel.id) {
            c = channel;
            return;
        }
    _channels.push_back(channel);
}

void DesktopNotificationFacility::SendNotification(const Notification& notification, const std::string& channelId) {
    const std::int64_t now = engine::SystemClock::Current().LocalTicks();
    // Rounds up so that a reminder is not early: 60.3 s is 603000000 ticks, plus 9999999, divided
    // by 10000000, gives 61. Times already past come out below the minimum and are refused.
    const std::int64_t delay = (notification.fireTimeLocalTicks - now + kTicksPerSecond - 1) / kTicksPerSecond;
    if (delay < kMinDelaySeconds || delay > kMaxDelaySeconds) {
        engine::Log::Warning("Notifications: '{}' would fire in {} s, outside one minute to 30 days; not scheduled",
                             notification.title, delay);
        return;
    }
    // Read from the file, so the limit also counts reminders left by earlier runs.
    std::vector<Entry> entries = Schedule();
    if (static_cast<int>(entries.size()) >= kMaxScheduled) {
        engine::Log::Warning("Notifications: {} reminders are scheduled already; '{}' is not", kMaxScheduled,
                             notification.title);
        return;
    }
    std::string appName = channelId;
    for (const auto& c : _channels)
        if (c.id == channelId && !c.name.empty()) appName = c.name;

    // The counter advances even if the start below fails, so a unit name is not used twice in one
    // run.
    Entry entry{kUnitPrefix + _runId + "-" + std::to_string(++_made), channelId, notification.title, notification.text,
                notification.fireTimeLocalTicks};
    // When timers are unusable the runner is not called and the entry is still recorded. A failed
    // start returns before saving, so no entry stands for a timer that was never made.
    if (TimersUsable() && !_runner->Run(TimerCommand(notification, appName, entry.unit, delay))) return;
    entries.push_back(std::move(entry));
    SaveSchedule(entries);
}

}  // namespace notifications
