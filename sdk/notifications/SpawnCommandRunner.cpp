/*
 * Starts each command through the child-process list; a failed spawn is logged with the program's
 * name, or an empty one when argv is empty, and returns false.
 */
#include "sdk/notifications/SpawnCommandRunner.h"

#include "engine/log/Log.h"

namespace notifications {

SpawnCommandRunner::~SpawnCommandRunner() { _children.Reap(true); }

bool SpawnCommandRunner::Run(const std::vector<std::string>& argv) {
    std::string error;
    if (!_children.Spawn(argv, false, error)) {
        engine::Log::Error("Notifications: cannot run '{}': {}", argv.empty() ? "" : argv[0], error);
        return false;
    }
    return true;
}

}  // namespace notifications
