#pragma once
// The desktop's command runner: posix_spawn with the arguments as a list, and the finished
// helpers reaped on later calls and at the end.

#include "sdk/notifications/CommandRunner.h"

#include "engine/app/ChildProcesses.h"

#include <vector>

namespace notifications {

class SpawnCommandRunner final : public CommandRunner {
public:
    SpawnCommandRunner() = default;
    SpawnCommandRunner(const SpawnCommandRunner&) = delete;
    SpawnCommandRunner& operator=(const SpawnCommandRunner&) = delete;
    /// Waits for the helpers still running (they are short).
    ~SpawnCommandRunner() override;
    bool Run(const std::vector<std::string>& argv) override;

private:
    engine::ChildProcesses _children;
};

}  // namespace notifications
