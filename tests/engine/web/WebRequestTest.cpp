// The engine's web requests as game code sees them: limits, the checks before anything is
// sent, exact frames of game time, and transfers released with their request or their world. The
// answers come from the suites' in-process server, so these run wherever the engine does (the
// desktop, node); the desktop's libcurl transport has its own tests (CurlTransportTest).

#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebSystem.h"
#include "support/FakeWebServer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace facadia::test {
namespace {

using engine::WebRequest;
using engine::WebSystem;

class WebRequestTest : public ::testing::Test {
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
TEST_F(WebRequestTest, AnswersLandOnTheFrameTheirTimeComes) {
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
    EXPECT_EQ(world->GetSystem<WebSystem>()->ActiveCount(), 0u);
}

TEST_F(WebRequestTest, FailuresAreNetworkErrorsWithoutABodyAtTheTimeTheyHappen) {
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

TEST_F(WebRequestTest, TheServerSeesThePathQueryAndHeadersAsSent) {
    WebRequest request = WebRequest::Get(server.Url("/accept?t=12"));
    request.SetRequestHeader("Accept", "*/*");
    request.Send();
    FramesUntilDone(request);
    ASSERT_EQ(server.Seen().size(), 1u);
    EXPECT_EQ(server.Seen()[0].path, "/accept?t=12");
    EXPECT_EQ(server.Seen()[0].headers.at("accept"), "*/*");
    EXPECT_EQ(server.Seen()[0].headers.at("host"), "127.0.0.1:" + std::to_string(server.Port()));
}

// A request tightens the engine's limits for itself and can never loosen them.
TEST_F(WebRequestTest, ARequestLowersItsLimitsButNeverRaisesThem) {
    // A reference, so the assignments below change the shared settings themselves. SetUp resets
    // them for the next test.
    auto& engineLimits = engine::WebRequest::Settings();
    engineLimits.connectTimeoutSeconds = 15;
    engineLimits.timeoutSeconds = 120;
    engineLimits.maxBodyBytes = 1000;
    struct Case {
        double connect, total;
        std::size_t body;
        double wantConnect, wantTotal;
        std::size_t wantBody;
    };
    // The lower value wins field by field: asking for 30 s, 600 s and 1048576 bytes gives 15, 120
    // and 1000. In the last row a body limit of 0 is kept as a real value, whereas a timeout of 0
    // is refused, as LimitsThatCannotApplyAreRefused shows.
    const Case cases[] = {
        {3, 5, 100, 3, 5, 100},
        {30, 600, 1u << 20, 15, 120, 1000},
        {15, 120, 1000, 15, 120, 1000},
        {0.001, 0.002, 0, 0.001, 0.002, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connect);
        WebRequest request = WebRequest::Get(server.Url("/ok"));
        request.SetConnectTimeout(c.connect);
        request.SetTimeout(c.total);
        request.SetMaxBodyBytes(c.body);
        EXPECT_EQ(request.Limits().connectTimeoutSeconds, c.wantConnect);
        EXPECT_EQ(request.Limits().timeoutSeconds, c.wantTotal);
        EXPECT_EQ(request.Limits().maxBodyBytes, c.wantBody);
    }
    // With no engine limit (0), any positive limit of the request's own applies.
    engineLimits.timeoutSeconds = 0;
    WebRequest request = WebRequest::Get(server.Url("/ok"));
    request.SetTimeout(7);
    // A plain minimum of 7 and 0 would give 0 and lose the request's limit, so an engine limit of
    // 0 has to be left out of the comparison.
    EXPECT_EQ(request.Limits().timeoutSeconds, 7);
}

TEST_F(WebRequestTest, LimitsThatCannotApplyAreRefused) {
    WebRequest request = WebRequest::Get(server.Url("/silent"));
    engine::LogCapture log;
    request.SetTimeout(0);  // "no limit" would raise the engine's
    request.SetConnectTimeout(-1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    // A refused call leaves the earlier limit in place, here the 5 s from SetUp.
    EXPECT_EQ(request.Limits().timeoutSeconds, 5);
    request.Send();
    request.SetTimeout(0.1);  // too late: the transfer runs under the limits it was sent with
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_EQ(request.Limits().timeoutSeconds, 5);
}

TEST_F(WebRequestTest, OtherSchemesAreRefusedBeforeAnythingIsSent) {
    // Covers a scheme in capitals, which must be recognised regardless of case, and an address
    // without a scheme, which is refused and not completed to http.
    for (const char* url : {"file:///etc/passwd", "FILE:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/",
                            "127.0.0.1/ok", "not a url", ""}) {
        SCOPED_TRACE(url);
        WebRequest request = WebRequest::Get(url);
        request.Send();
        // No step runs between Send and this check, so the refusal happens inside Send.
        EXPECT_TRUE(request.IsDone());
        EXPECT_TRUE(request.IsNetworkError());
        EXPECT_TRUE(request.Text().empty());
    }
    EXPECT_TRUE(server.Seen().empty());
}

TEST_F(WebRequestTest, AnAbandonedRequestIsReleased) {
    auto& system = WebSystem::Of(*world);
    {
        WebRequest request = WebRequest::Get(server.Url("/silent"));
        request.Send();
        world->RunFrames(20);
        // The server never answers this path, so the count can't fall because the transfer
        // finished. Only giving up the request can lower it.
        EXPECT_EQ(system.ActiveCount(), 1u);
        // Both objects are destroyed at the closing brace, the new one first. The emptied one must
        // not release the transfer a second time.
        WebRequest moved = std::move(request);  // the transfer follows its request
        world->RunFrames(5);
        EXPECT_EQ(system.ActiveCount(), 1u);
    }
    // Read without a step in between: destroying the request releases its transfer at once.
    EXPECT_EQ(system.ActiveCount(), 0u);
    world->RunFrames(5);

    // The world going first ends its transfers; the request outlives it safely.
    WebRequest orphan = WebRequest::Get(server.Url("/silent"));
    orphan.Send();
    world->RunFrames(5);
    world.reset();
    // A request left pending here would keep anyone polling IsDone waiting forever, as no world is
    // left to complete it.
    EXPECT_TRUE(orphan.IsDone());
    EXPECT_TRUE(orphan.IsNetworkError());
}

// How game code waits: a routine holds the request in a local and polls it once per frame.
class Downloader : public engine::ComponentOf<Downloader> {
public:
    // Read by Fetch once Start runs, so it has to be set before then. The test does so right after
    // AddComponent.
    std::string url;
    // The test polls for this marker to change, so it must differ from both possible outcomes.
    std::string result = "<waiting>";
    void Start() override { StartRoutine(Fetch()); }

private:
    engine::Routine Fetch() {
        WebRequest request = WebRequest::Get(url);
        request.SetRequestHeader("Accept", "*/*");
        request.Send();
        // The lambda may refer to the local request because both live in the coroutine's frame
        // across suspensions. Destroying the routine destroys that frame, which releases the
        // transfer without any clean-up code here.
        co_await engine::WaitUntil{[&] { return request.IsDone(); }};
        // Copied into a string of its own, since the request dies when the routine returns.
        result = request.IsNetworkError() ? "<error>" : std::string(request.Text());
    }
};

TEST_F(WebRequestTest, ARoutineWaitsForItsRequestAndReleasesItWhenAbandoned) {
    auto& finished = world->GetScene().CreateObject("finished").AddComponent<Downloader>();
    finished.url = server.Url("/ok");
    auto& abandoned = world->GetScene().CreateObject("abandoned").AddComponent<Downloader>();
    abandoned.url = server.Url("/silent");
    world->RunFrames(2);
    EXPECT_EQ(finished.result, "hello");
    auto& system = *world->GetSystem<WebSystem>();
    EXPECT_EQ(system.ActiveCount(), 1u);
    world->GetScene().Destroy(abandoned.gameObject());  // its routine dies, and the request with it
    world->Step();
    EXPECT_EQ(system.ActiveCount(), 0u);
}

TEST_F(WebRequestTest, SendingWithoutAWorldFailsCleanly) {
    world.reset();
    WebRequest request = WebRequest::Get(server.Url("/ok"));
    // With the world gone no step can follow, so Send has to end the request itself.
    request.Send();
    EXPECT_TRUE(request.IsDone());
    EXPECT_TRUE(request.IsNetworkError());
}

}  // namespace
}  // namespace facadia::test
