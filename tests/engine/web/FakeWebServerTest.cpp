// The engine's web requests against the suites' in-process server: what the game and its tests
// rely on wherever they run (the desktop, node), answers landing on exact frames of game time.

#include "engine/log/Log.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebSystem.h"
#include "support/FakeWebServer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace facadia::test {
namespace {

using engine::WebRequest;

class FakeWebServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        WebRequest::Settings() = engine::WebSettings{};
        WebRequest::Settings().timeoutSeconds = 5;
        WebRequest::Settings().connectTimeoutSeconds = 2;
        WebRequest::Settings().maxBodyBytes = 1000;
    }
    void TearDown() override { WebRequest::Settings() = engine::WebSettings{}; }

    /// Frames until `request` ends, at most a minute of game time; the number of frames it took.
    std::int64_t FramesUntilDone(const WebRequest& request) {
        std::int64_t frames = 0;
        while (!request.IsDone() && frames < FramesFor(60)) {
            world->Step();
            ++frames;
        }
        return frames;
    }

    FakeWebServer server{[](const FakeRequest& r) {
        if (r.path == "/ok") return Answer(200, "hello");
        if (r.path == "/missing") return Answer(404, "not here");
        if (r.path == "/slow") return Delayed(0.25, Answer(200, "late"));
        if (r.path == "/to-ok") return Delayed(0.1, Answer(302, "", {"Location: /ok"}));
        if (r.path == "/to-file") return Answer(302, "", {"Location: file:///etc/passwd"});
        if (r.path == "/loop") return Answer(302, "", {"Location: /loop"});
        if (r.path == "/big") return Answer(200, std::string(2000, 'b'));
        if (r.path == "/cut") return CutOff(Answer(200, "half"));
        if (r.path == "/silent") return NoAnswer();
        if (r.path == "/unaccepted") return NeverAccepted();
        if (r.path == "/accept") return Answer(200, r.headers.count("accept") ? r.headers.at("accept") : "<none>");
        return Answer(500, "unexpected path " + r.path);
    }};
    std::unique_ptr<engine::World> world = MakeWorld();  // 1 ms frames
};

// An answer lands in the first frame at or past its time, never in the frame that sent it.
TEST_F(FakeWebServerTest, AnswersLandOnTheFrameTheirTimeComes) {
    struct Case {
        const char* path;
        long code;
        const char* body;
        std::int64_t frames;
    };
    const Case cases[] = {
        {"/ok", 200, "hello", 1},
        {"/missing", 404, "not here", 1},  // an answer, not a network error
        {"/slow", 200, "late", 250},
        {"/to-ok", 200, "hello", 100},  // redirects are followed, each hop's time added
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WebRequest request = WebRequest::Get(server.Url(c.path));
        request.Send();
        EXPECT_FALSE(request.IsDone());
        EXPECT_EQ(FramesUntilDone(request), c.frames);
        EXPECT_FALSE(request.IsNetworkError()) << request.Error();
        EXPECT_EQ(request.ResponseCode(), c.code);
        EXPECT_EQ(request.Text(), c.body);
    }
    EXPECT_EQ(world->GetSystem<engine::WebSystem>()->ActiveCount(), 0u);
}

TEST_F(FakeWebServerTest, FailuresAreNetworkErrorsWithoutABodyAtTheTimeTheyHappen) {
    struct Case {
        std::string url;
        std::int64_t frames;
        const char* errorFragment;
    };
    const Case cases[] = {
        {FakeWebNetwork::RefusedUrl("/ok"), 1, "refused"},
        {server.Url("/big"), 1, "larger than 1000"},
        {server.Url("/cut"), 1, "before the whole body"},
        {server.Url("/to-file"), 1, "not http or https"},
        {server.Url("/loop"), 1, "redirects"},
        {server.Url("/silent"), 5000, "timed out"},      // the whole transfer's limit
        {server.Url("/unaccepted"), 2000, "timed out"},  // the connect limit, the shorter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        WebRequest request = WebRequest::Get(c.url);
        request.Send();
        EXPECT_EQ(FramesUntilDone(request), c.frames);
        EXPECT_TRUE(request.IsNetworkError());
        EXPECT_EQ(request.ResponseCode(), 0);
        EXPECT_TRUE(request.Text().empty());
        EXPECT_NE(request.Error().find(c.errorFragment), std::string::npos) << request.Error();
    }
}

TEST_F(FakeWebServerTest, TheServerSeesThePathQueryAndHeadersAsSent) {
    WebRequest request = WebRequest::Get(server.Url("/accept?t=12"));
    request.SetRequestHeader("Accept", "*/*");
    request.Send();
    FramesUntilDone(request);
    ASSERT_EQ(server.Seen().size(), 1u);
    EXPECT_EQ(server.Seen()[0].path, "/accept?t=12");
    EXPECT_EQ(server.Seen()[0].headers.at("accept"), "*/*");
    EXPECT_EQ(server.Seen()[0].headers.at("host"), "127.0.0.1:" + std::to_string(server.Port()));
}

// With no time limit a silent server holds the transfer until its request lets go of it.
TEST_F(FakeWebServerTest, ASilentServerWithoutALimitHoldsTheTransferUntilItIsAbandoned) {
    WebRequest::Settings().timeoutSeconds = 0;
    auto& system = engine::WebSystem::Of(*world);
    {
        WebRequest request = WebRequest::Get(server.Url("/silent"));
        request.Send();
        world->RunFor(30);
        EXPECT_FALSE(request.IsDone());
        EXPECT_EQ(system.ActiveCount(), 1u);
    }
    EXPECT_EQ(system.ActiveCount(), 0u);
    world->RunFrames(5);
}

}  // namespace
}  // namespace facadia::test
