/*
 * Starts helper programs and keeps their process ids until they have been waited for. Each Spawn
 * first reaps the helpers that have ended, so finished ones do not pile up as zombies between
 * calls.
 */
#include "engine/app/ChildProcesses.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace engine {

bool ChildProcesses::Spawn(const std::vector<std::string>& argv, bool searchPath, std::string& error) {
    Reap(false);
    if (argv.empty()) {
        error = "no program given";
        return false;
    }
    // The spawn calls want writable, NUL-terminated strings, so each argument is copied; `storage`
    // must outlive the call because `args` points into it.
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
    const int rc = searchPath ? posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ)
                              : posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ);
    // posix_spawn returns its error number instead of setting errno.
    if (rc != 0) {
        error = std::strerror(rc);
        return false;
    }
    _children.push_back(pid);
    return true;
}

void ChildProcesses::Reap(bool wait) {
    std::erase_if(_children, [&](pid_t pid) {
        int status = 0;
        pid_t r;
        do r = waitpid(pid, &status, wait ? 0 : WNOHANG);
        while (r < 0 && errno == EINTR);
        // With WNOHANG, 0 means still running, so that id is kept.
        return r != 0;  // ended, or not ours to wait for any more
    });
}

}  // namespace engine
