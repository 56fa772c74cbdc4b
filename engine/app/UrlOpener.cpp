#include "engine/app/UrlOpener.h"

#include "engine/log/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace engine {

SystemUrlOpener::SystemUrlOpener(std::string program) : _program(std::move(program)) {}

SystemUrlOpener::~SystemUrlOpener() { Reap(false); }

bool SystemUrlOpener::Open(const std::string& url) {
    Reap(false);
    std::vector<char> program(_program.begin(), _program.end());
    program.push_back('\0');
    std::vector<char> argument(url.begin(), url.end());
    argument.push_back('\0');
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.data(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error("Application: cannot run '{}' to open {}: {}", _program, url, std::strerror(rc));
        return false;
    }
    _children.push_back(pid);
    return true;
}

void SystemUrlOpener::WaitForAll() { Reap(true); }

void SystemUrlOpener::Reap(bool wait) {
    _children.erase(std::remove_if(_children.begin(), _children.end(),
                                   [&](pid_t pid) {
                                       int status = 0;
                                       pid_t r;
                                       do r = waitpid(pid, &status, wait ? 0 : WNOHANG);
                                       while (r < 0 && errno == EINTR);
                                       return r != 0;  // ended, or not ours to wait for any more
                                   }),
                    _children.end());
}

}  // namespace engine
