#include "sdk/notifications/SpawnCommandRunner.h"

#include "engine/log/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace notifications {

SpawnCommandRunner::~SpawnCommandRunner() { Reap(true); }

bool SpawnCommandRunner::Run(const std::vector<std::string>& argv) {
    Reap(false);
    if (argv.empty()) return false;
    std::vector<std::vector<char>> storage;
    std::vector<char*> args;
    storage.reserve(argv.size());
    for (const auto& a : argv) {
        storage.emplace_back(a.begin(), a.end());
        storage.back().push_back('\0');
        args.push_back(storage.back().data());
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        engine::Log::Error("Notifications: cannot run '{}': {}", argv[0], std::strerror(rc));
        return false;
    }
    _children.push_back(pid);
    return true;
}

void SpawnCommandRunner::Reap(bool wait) {
    _children.erase(std::remove_if(_children.begin(), _children.end(),
                                   [&](pid_t pid) {
                                       int status = 0;
                                       pid_t r;
                                       do r = waitpid(pid, &status, wait ? 0 : WNOHANG);
                                       while (r < 0 && errno == EINTR);
                                       return r != 0;
                                   }),
                    _children.end());
}

}  // namespace notifications
