#pragma once
// Runs the `facadia` executable as a player or CI job would: its own data directory on disk (not
// the suites' in-memory store), the configuration server refusing connections unless a test
// names its own, and a fixed seed. Standard output and standard error are kept apart.

#include "support/TempDir.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace facadia::test {

struct GameRun {
    int status = -1;
    std::string out;
    std::string err;
};

/// Port 9 (discard) on loopback: nothing listens, so the tuning fetch is refused at once.
inline constexpr const char* kRefusingServer = "http://127.0.0.1:9/";

/// `args` go to the game as they stand (shell words); `data` is its data directory. `headless`
/// false leaves the window to the game's own choice; `env` are shell words put before the command
/// (VAR=value ...); `configUrl` is the configuration server.
inline GameRun RunGame(const TempDir& data, const std::string& args, const std::string& input = "", bool headless = true,
                       const std::string& env = "", const std::string& configUrl = kRefusingServer) {
    const auto errFile = data.Path() / "stderr.txt";
    const auto inFile = data.Path() / "stdin.txt";
    WriteFile(inFile, input);
    const std::string command = "env -u FACADIA_PREFS -u FACADIA_DATA_DIR " + env + " '" + std::string(FACADIA_GAME) +
                                "' " + (headless ? "--headless " : "") + "--data-dir '" + data.Path().string() +
                                "' --config-url '" + configUrl + "' --seed 7 " + args + " <'" + inFile.string() +
                                "' 2>'" + errFile.string() + "'";
    GameRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) run.out.append(buffer.data(), n);
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.err = ReadFile(errFile);
    return run;
}

}  // namespace facadia::test
