#pragma once
// Short helper programs started without a shell: the arguments go to the program as a list, so
// nothing in them (a URL, a reminder's text) can become a command. Finished helpers are reaped on
// the next start and on request, so none is left a zombie.

#include <sys/types.h>

#include <string>
#include <vector>

namespace engine {

class ChildProcesses {
public:
    ChildProcesses() = default;
    ChildProcesses(const ChildProcesses&) = delete;
    ChildProcesses& operator=(const ChildProcesses&) = delete;

    /// Starts argv[0] with the rest as its arguments — looked up on PATH when `searchPath`, else
    /// run as given; false and `error` when it cannot be started.
    bool Spawn(const std::vector<std::string>& argv, bool searchPath, std::string& error);
    /// Collects the helpers that have ended; with `wait`, waits for every one still running.
    void Reap(bool wait);

private:
    std::vector<pid_t> _children;
};

}  // namespace engine
