// --play as a person at a terminal meets it, through a pseudo-terminal: the main screen's controls
// listed with their number keys, level 1 won with the arrow keys, the reward claimed by its
// number, and the progress saved for the next run.

#include "GameRun.h"

#include "platform/app/WallSolver.h"

#include "game/puzzle/LevelAsset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <regex>
#include <string>

namespace facadia::test {
namespace {

using FacadiaEditor::Scripts::LevelAsset;

// The game on the far side of a pseudo-terminal: what it drew last, and keys typed to it.
class Terminal {
public:
    explicit Terminal(const TempDir& data) {
        _pid = ::forkpty(&_fd, nullptr, nullptr, nullptr);
        if (_pid == 0) {
            ::unsetenv("FACADIA_PREFS");
            ::unsetenv("FACADIA_DATA_DIR");
            const std::string dir = data.Path().string();
            const char* argv[] = {FACADIA_GAME, "--headless", "--play", "--data-dir", dir.c_str(), "--config-url",
                                  kRefusingServer, "--seed", "7", "--ads", "fill=0", "--color", "never",
                                  "--log-level", "error", nullptr};
            ::execv(FACADIA_GAME, const_cast<char* const*>(argv));
            ::_exit(127);
        }
    }
    ~Terminal() {
        if (_pid > 0 && !_exited) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
        if (_fd >= 0) ::close(_fd);
    }

    bool Started() const { return _pid > 0; }
    /// The screen as last drawn (the text after the last clear).
    std::string Screen() const {
        const std::size_t clear = _seen.rfind("\x1b[H\x1b[J");
        return clear == std::string::npos ? _seen : _seen.substr(clear + 6);
    }
    /// Reads what the game draws until `done` holds of the screen; false after a minute without.
    bool WaitFor(const std::function<bool(const std::string&)>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done(Screen())) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            pollfd ready{_fd, POLLIN, 0};
            if (::poll(&ready, 1, 100) <= 0) continue;
            char bytes[4096];
            const ssize_t n = ::read(_fd, bytes, sizeof bytes);
            if (n <= 0) return done(Screen());
            _seen.append(bytes, static_cast<std::size_t>(n));
        }
        return true;
    }
    bool WaitFor(const std::string& pattern) {
        const std::regex re(pattern);
        return WaitFor([&](const std::string& s) { return std::regex_search(s, re); });
    }
    /// Reads until the game has drawn nothing new for a moment: the screen is the latest.
    void Drain() {
        for (;;) {
            pollfd ready{_fd, POLLIN, 0};
            if (::poll(&ready, 1, 300) <= 0) return;
            char bytes[4096];
            const ssize_t n = ::read(_fd, bytes, sizeof bytes);
            if (n <= 0) return;
            _seen.append(bytes, static_cast<std::size_t>(n));
        }
    }
    void Type(const std::string& keys) { ASSERT_EQ(::write(_fd, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }
    /// The number key the screen gives the control named `label`, or "".
    std::string KeyOf(const std::string& label) const {
        std::smatch m;
        const std::string screen = Screen();
        return std::regex_search(screen, m, std::regex("(\\d) " + label + "\\b")) ? m[1].str() : "";
    }
    /// Waits for the game to end; its exit status, or -1.
    int Exit() {
        WaitFor([](const std::string&) { return false; });  // drains until the terminal closes
        int status = 0;
        if (::waitpid(_pid, &status, 0) != _pid) return -1;
        _exited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t _pid = -1;
    int _fd = -1;
    bool _exited = false;
    std::string _seen;
};

bool Settled(const std::string& screen) {
    return screen.find("(sliding)") == std::string::npos && screen.find("(turning") == std::string::npos;
}

TEST(FacadiaTerminalPlay, LevelOneIsWonWithTheArrowKeysAndItsRewardClaimedByNumber) {
    const std::string file = std::string(std::getenv("FACADIA_SOURCE_DIR")) + "/content/Resources/Levels_0/0001.json";
    const auto level = LevelAsset::Parse(ReadFile(file), file);
    ASSERT_TRUE(level);

    TempDir data;
    Terminal terminal(data);
    ASSERT_TRUE(terminal.Started());
    ASSERT_TRUE(terminal.WaitFor("\\d Play\\b")) << terminal.Screen();
    EXPECT_THAT(terminal.Screen(), ::testing::HasSubstr("Level 1"));
    terminal.Type(terminal.KeyOf("Play"));

    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const std::string heading = "level 1, wall " + std::to_string(k + 1) + " of 4";
        ASSERT_TRUE(terminal.WaitFor([&](const std::string& s) { return s.find(heading) != std::string::npos && Settled(s); }))
            << terminal.Screen();
        std::string why;
        const auto slides = app::WallSolver::Solve(level->sides[static_cast<std::size_t>(k)], why);
        ASSERT_TRUE(slides) << why;
        for (char letter : *slides) {
            // A key typed while the sponge slides is lost, as a swipe is: type on a screen at rest.
            terminal.Drain();
            ASSERT_TRUE(terminal.WaitFor(Settled)) << terminal.Screen();
            const std::string before = terminal.Screen();
            terminal.Type(letter == 'U' ? "\x1b[A" : letter == 'D' ? "\x1b[B" : letter == 'L' ? "\x1b[D" : "d");
            // The sponge has gone somewhere and come to rest.
            ASSERT_TRUE(terminal.WaitFor([&](const std::string& s) { return s != before && Settled(s); }))
                << terminal.Screen();
        }
    }
    ASSERT_TRUE(terminal.WaitFor("\\d Claim\\b")) << terminal.Screen();
    terminal.Type(terminal.KeyOf("Claim"));
    ASSERT_TRUE(terminal.WaitFor([](const std::string& s) {
        return s.find("Level 2") != std::string::npos && std::regex_search(s, std::regex("\\d Play\\b"));
    })) << terminal.Screen();
    terminal.Type("q");
    EXPECT_EQ(terminal.Exit(), 0);

    // The same record as the window's: the next run starts on level 2.
    const GameRun next = RunGame(data, "--script -", "wait-until main-view\nexpect Canvas/Hud/LevelText text \"Level 2\"\n");
    EXPECT_EQ(next.status, 0) << next.err;
}

TEST(FacadiaTerminalPlay, WithoutATerminalPlayIsRefused) {
    TempDir data;
    const GameRun run = RunGame(data, "--play");
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, ::testing::HasSubstr("--play needs a terminal"));
}

}  // namespace
}  // namespace facadia::test
