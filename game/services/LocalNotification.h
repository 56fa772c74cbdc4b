#pragma once
// Schedules the game's reminders when the player leaves and removes them when the player comes
// back. The reminders are the configuration's notification list: each entry has a delay and some
// "title|message" texts, taken in turn, one per run, with the turn counted per entry in the
// preference store under the object's name + ".Notif." + entry number + ".Index".
//
// Scheduling happens once per run, on the first pause or quit. Since each reminder waits on the
// player's machine, at most 16 are scheduled, each from one minute to 30 days ahead; other entries
// are skipped with a warning and their turn does not move.

#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace Manager {

class LocalNotification final : public engine::ComponentOf<LocalNotification> {
public:
    inline static const char* const kChannelDescription = "Generic notifications";
    inline static const char* const kLargeIcon = "app_icon";

    /// A static event of callbacks without arguments; a callback that throws is ignored.
    class ScheduleEvent {
    public:
        /// Adds `callback`; the number names it for Unsubscribe.
        int Subscribe(std::function<void()> callback);
        /// Removes the callback named `id`.
        void Unsubscribe(int id);
        /// Removes every callback.
        void Clear() { _callbacks.clear(); }
        /// Calls every callback in order of subscription, each failure caught.
        void Raise() const;

    private:
        std::map<int, std::function<void()>> _callbacks;
        int _next = 0;
    };

    /// Set by the first scheduling of the run; scheduling happens at most once per run.
    bool localPushScheduled = false;
    /// Raised after each scheduling.
    static ScheduleEvent OnScheduleNotification;

    /// Splits `text` at "|" and sends title and message; nothing when either is empty. True when
    /// a notification was handed over.
    static bool SendNotification(std::int32_t delaySeconds, const std::string& text, const std::string& largIcon);
    /// Hands one notification to the facility, on the application's channel, `delaySeconds` ahead.
    static bool SendNotification(std::int32_t delaySeconds, const std::string& title, const std::string& message,
                                 const std::string& largIcon);
    /// The preference key of entry `i`'s turn.
    std::string CounterKey(int i) const;

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void ScheduleLocalPush();
    static void CancelAll();
};

}  // namespace Manager
