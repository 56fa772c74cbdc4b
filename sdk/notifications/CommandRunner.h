#pragma once
// Starts a program with an argument list, never through a shell. The desktop's notification
// facility runs its helpers through it; tests record the commands instead.

#include <string>
#include <vector>

namespace notifications {

class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    /// Starts `argv[0]` (a path) with `argv` as its arguments, without waiting; false (logged) when
    /// it could not be started.
    virtual bool Run(const std::vector<std::string>& argv) = 0;
};

}  // namespace notifications
