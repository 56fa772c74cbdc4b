// Feeds arbitrary bytes as the reminders' schedule file (notifications.json in the data folder).
// Beyond not crashing, it checks what the facility promises: only unit names it makes ever reach
// systemctl, a cancel leaves an empty schedule, and a file once read is never a problem again (a
// wrong-typed reminder is dropped and the file written again without it).

#include "FuzzCheck.h"

#include "engine/log/Log.h"
#include "sdk/notifications/DesktopNotificationFacility.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using facadia::fuzz::Broken;
using notifications::DesktopNotificationFacility;

namespace {

std::filesystem::path g_dir;

// Takes the commands instead of running them, and checks every unit handed to systemctl.
class CheckingRunner final : public notifications::CommandRunner {
public:
    bool Run(const std::vector<std::string>& argv) override {
        for (std::size_t i = 4; i < argv.size(); ++i) {
            const std::string& unit = argv[i];
            if (unit.rfind(DesktopNotificationFacility::kUnitPrefix, 0) != 0 ||
                unit.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-.") != std::string::npos)
                Broken("a unit the facility did not make reaches systemctl");
        }
        return true;
    }
};

DesktopNotificationFacility::Services Desktop() {
    DesktopNotificationFacility::Services s;
    s.systemdRun = "/usr/bin/systemd-run";
    s.systemctl = "/usr/bin/systemctl";
    s.notifySend = "/usr/bin/notify-send";
    s.userManager = s.sessionBus = true;
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    g_dir = facadia::fuzz::ScratchFolder("schedule");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::filesystem::path file = g_dir / DesktopNotificationFacility::kScheduleFileName;
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes),
                                                                  static_cast<std::streamsize>(size));
    DesktopNotificationFacility facility(g_dir, Desktop(), std::make_unique<CheckingRunner>());
    facility.Schedule();
    {
        engine::LogCapture log;
        facility.Schedule();
        DesktopNotificationFacility again(g_dir, Desktop(), std::make_unique<CheckingRunner>());
        again.Schedule();
        for (const auto& line : log.Lines())
            if (line.text.rfind("Notifications: reminder ", 0) == 0) Broken("a dropped reminder was met again");
    }
    facility.CancelAllNotifications();
    if (!facility.Schedule().empty()) Broken("a cancel left reminders in the schedule");
    return 0;
}
