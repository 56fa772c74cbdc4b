// Two games on one data directory: the second stops at once with its own exit code and one line
// saying why; the first is not disturbed and ends normally when asked to quit.

#include "GameRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace facadia::test {
namespace {

using ::testing::HasSubstr;

bool LockHeld(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!held) ::flock(fd, LOCK_UN);
    ::close(fd);
    return held;
}

TEST(FacadiaDataDirectory, ASecondGameOnAHeldDirectoryStopsWithItsCode) {
    TempDir data;
    const std::string dir = data.Path().string();
    std::vector<std::string> args{FACADIA_GAME, "--headless", "--data-dir", dir, "--config-url", "http://127.0.0.1:9/",
                                  "--seconds", "120", "--log-level", "off"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t first = -1;
    ASSERT_EQ(::posix_spawn(&first, FACADIA_GAME, nullptr, nullptr, argv.data(), environ), 0);

    bool held = false;
    for (int i = 0; i < 600 && !held; ++i) {
        held = LockHeld(data.Path() / "facadia.lock");
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(held) << "the first game never took its lock";

    const GameRun second = RunGame(data, "--seconds 1");
    EXPECT_EQ(second.status, 3);
    EXPECT_THAT(second.err, HasSubstr("the game is already running on the data directory"));

    // SIGTERM is a clean quit: the first game saves and ends normally.
    ::kill(first, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace facadia::test
