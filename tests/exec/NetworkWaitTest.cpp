// Scripts and the autoplay against configuration servers that answer late or never: while the
// tuning request is out, game time keeps to real time, so a wait in a script or the autoplay's
// patience is not spent before the server has had its chance.

#include "GameRun.h"

#include "support/LoopbackServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <thread>

namespace facadia::test {
namespace {

using ::testing::HasSubstr;

struct ServerDelay {
    const char* name;
    int millis;    ///< before the answer; -1: never answers, the connection held open
    bool applied;  ///< the answer comes within the request's limit and its tuning is applied
};
void PrintTo(const ServerDelay& delay, std::ostream* out) { *out << delay.name; }

class NetworkWait : public ::testing::TestWithParam<ServerDelay> {};

TEST_P(NetworkWait, AScriptAndTheAutoplayGetThroughTheSplashWhateverTheServerTakes) {
    const ServerDelay delay = GetParam();
    LoopbackServer server([delay](const HttpRequestSeen&) {
        if (delay.millis < 0) return HttpAnswer{"", true};
        std::this_thread::sleep_for(std::chrono::milliseconds(delay.millis));
        return Answer(200, "{}");
    });
    const std::string url = server.Url("/");
    // The thirty seconds of the wait are game time; a server is slower than the game's own clock.
    const std::string script = "wait-until main-view 30\nexpect Canvas/Main/Play visible\n";
    {
        TempDir data;
        const GameRun run = RunGame(data, "--log-level info --script -", script, true, "", url);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err.find("Config file downloaded: {}") != std::string::npos, delay.applied) << run.err;
    }
    {
        TempDir data;
        const GameRun run = RunGame(data, "--autoplay 1", "", true, "", url);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_THAT(run.out, HasSubstr("autoplay: 1 levels"));
    }
    EXPECT_EQ(server.Seen().size(), 2u) << "one tuning request a run";
}

// The request gives up after 2.5 s of real time, so that an interactive main screen comes within
// five seconds of start whatever the server does.
INSTANTIATE_TEST_SUITE_P(Delays, NetworkWait,
                         ::testing::Values(ServerDelay{"TenMilliseconds", 10, true}, ServerDelay{"OneSecond", 1000, true},
                                           ServerDelay{"FourSeconds", 4000, false}, ServerDelay{"Never", -1, false}),
                         [](const ::testing::TestParamInfo<ServerDelay>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace facadia::test
