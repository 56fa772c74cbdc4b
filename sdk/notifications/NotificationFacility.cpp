/*
 * Holds the one process-wide facility in a function-local static; Current() fills an empty slot,
 * and Install() destroys the previous facility, so callers must fetch it again rather than keep a
 * reference.
 */
#include "sdk/notifications/NotificationFacility.h"

#include "sdk/notifications/RecordingNotificationFacility.h"

namespace notifications {
namespace {

std::unique_ptr<NotificationFacility>& Slot() {
    static std::unique_ptr<NotificationFacility> facility;
    return facility;
}

}  // namespace

NotificationFacility& NotificationFacility::Current() {
    auto& facility = Slot();
    if (!facility) facility = std::make_unique<RecordingNotificationFacility>();
    return *facility;
}

void NotificationFacility::Install(std::unique_ptr<NotificationFacility> facility) { Slot() = std::move(facility); }

}  // namespace notifications
