#pragma once
// Running part of a test in a forked child: for faults that must not reach the test process (a
// dropped user, a file size limit, exhausted descriptors) and for a second copy of the game.

#include <fmt/format.h>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace facadia::test {

/// Runs `body` in a forked child and answers what it returned, or a line saying how it failed.
inline std::string InChild(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(fds[0]);
        const std::string report = body();
        for (std::size_t done = 0; done < report.size();) {
            const ssize_t put = write(fds[1], report.data() + done, report.size() - done);
            if (put <= 0) _exit(4);
            done += static_cast<std::size_t>(put);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return fmt::format("the child failed, status {}", status);
    return report;
}

/// Whether the test runs as root, which file modes do not bind: permission cases then run as the
/// unprivileged user "nobody".
inline bool RunningAsRoot() { return geteuid() == 0; }

/// Hands `path` and everything under it to the unprivileged user (when running as root).
inline void GiveToNobody(const std::filesystem::path& path) {
    if (!RunningAsRoot()) return;
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) return;
    if (::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return;
    if (!std::filesystem::is_directory(path)) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
        if (::lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return;
}

/// In a child: becomes the unprivileged user when running as root; exits the child on failure.
inline void BecomeNobody() {
    if (!RunningAsRoot()) return;
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
        setuid(nobody->pw_uid) != 0)
        _exit(5);
}

}  // namespace facadia::test
