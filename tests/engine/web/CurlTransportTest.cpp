// The desktop's transport (libcurl, engine/web/desktop) against a real HTTP server on loopback:
// what reaches the server, redirects, every way a transfer fails, the limits it enforces in real
// time, and the proxy settings it ignores for loopback.

#include "engine/log/Log.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebSystem.h"
#include "support/TestWorld.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace {

using engine::WebRequest;
using engine::WebSystem;
using facadia::test::Answer;
using facadia::test::HttpAnswer;
using facadia::test::HttpRequestSeen;
using facadia::test::LoopbackServer;

const std::string kBinary("\0\x01\xff\x89PNG\r\n\0", 10);

HttpAnswer Route(const HttpRequestSeen& r) {
    if (r.path == "/ok") return Answer(200, "hello");
    if (r.path == "/missing") return Answer(404, "not here");
    if (r.path == "/bytes") return Answer(200, kBinary);
    if (r.path == "/accept") {
        auto it = r.headers.find("accept");
        return Answer(200, it == r.headers.end() ? "<none>" : it->second);
    }
    if (r.path == "/truncated")
        return {"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\nonly ten b", false};
    if (r.path == "/big") return Answer(200, std::string(2000, 'b'));
    if (r.path == "/big-unannounced")  // no length up front: the cap must hold while reading
        return {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(5000, 'b'), false};
    if (r.path == "/silent") return {"", true};
    if (r.path == "/to-ok") return Answer(302, "", "Location: /ok\r\n");
    if (r.path == "/to-file") return Answer(302, "", "Location: file:///etc/passwd\r\n");
    if (r.path == "/to-ftp") return Answer(301, "", "Location: ftp://127.0.0.1/x\r\n");
    if (r.path == "/loop") return Answer(302, "", "Location: /loop\r\n");
    return Answer(500, "unexpected path " + r.path);
}

class CurlTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::WebRequest::Settings() = engine::WebSettings{};
        engine::WebRequest::Settings().maxBodyBytes = 1000;
        engine::WebRequest::Settings().timeoutSeconds = 5;
    }

    // Steps frames (with a little real time between them) until the request ends.
    void RunUntilDone(const WebRequest& request, double seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!request.IsDone() && std::chrono::steady_clock::now() < end) {
            world->Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_TRUE(request.IsDone()) << request.Url() << " did not end";
    }

    WebRequest Fetch(const std::string& url) {
        WebRequest request = WebRequest::Get(url);
        request.Send();
        RunUntilDone(request);
        return request;
    }

    std::unique_ptr<engine::World> world = facadia::test::MakeWorld();
    LoopbackServer server{Route};
};

TEST_F(CurlTransportTest, AnswersOfAnyStatusArriveWithCodeAndBody) {
    struct Case {
        const char* path;
        long code;
        std::string body;
    };
    const Case cases[] = {
        {"/ok", 200, "hello"},
        {"/missing", 404, "not here"},  // an answer, not a network error
        {"/bytes", 200, kBinary},
        {"/to-ok", 200, "hello"},  // redirects are followed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WebRequest request = Fetch(server.Url(c.path));
        EXPECT_FALSE(request.IsNetworkError()) << request.Error();
        EXPECT_EQ(request.ResponseCode(), c.code);
        EXPECT_EQ(request.Text(), c.body);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.Data().data()), request.Data().size()), c.body);
    }
    EXPECT_EQ(world->GetSystem<WebSystem>()->ActiveCount(), 0u);
}

TEST_F(CurlTransportTest, CompletesInALaterFrameWithoutBlockingTheFrame) {
    WebRequest request = WebRequest::Get(server.Url("/ok"));
    request.Send();
    EXPECT_FALSE(request.IsDone());
    world->Step();  // one frame is far too soon for a round trip through the thread; it must not wait
    RunUntilDone(request);
    EXPECT_EQ(request.Text(), "hello");
}

TEST_F(CurlTransportTest, SendsTheRequestHeadersAndRefusesForgedOnes) {
    WebRequest request = WebRequest::Get(server.Url("/accept"));
    request.SetRequestHeader("Accept", "*/*");
    engine::LogCapture log;
    request.SetRequestHeader("X-Evil", "a\r\nHost: elsewhere");
    request.SetRequestHeader("Bad Name", "v");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    request.Send();
    RunUntilDone(request);
    EXPECT_EQ(request.Text(), "*/*");
    const auto seen = server.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].headers.count("x-evil"), 0u);
    EXPECT_EQ(seen[0].headers.at("host"), "127.0.0.1:" + std::to_string(server.Port()));
}

// Every way a transfer can fail ends as a network error with no body and no status, so that a
// partial download can never pass for a whole one.
TEST_F(CurlTransportTest, FailuresAreNetworkErrorsWithoutABody) {
    struct Case {
        const char* name;
        std::string url;
        const char* errorFragment;
    };
    const Case cases[] = {
        {"refused", "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/ok", ""},
        {"truncated body", server.Url("/truncated"), ""},
        {"oversized body", server.Url("/big"), "larger than 1000"},
        {"oversized without length", server.Url("/big-unannounced"), "larger than 1000"},
        {"redirect to file", server.Url("/to-file"), ""},
        {"redirect to ftp", server.Url("/to-ftp"), ""},
        {"redirect loop", server.Url("/loop"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        WebRequest request = Fetch(c.url);
        EXPECT_TRUE(request.IsNetworkError());
        EXPECT_EQ(request.ResponseCode(), 0);
        EXPECT_TRUE(request.Text().empty());
        EXPECT_NE(request.Error().find(c.errorFragment), std::string::npos) << request.Error();
        // Traced for whoever debugs transfers; saying what the failure means is the caller's.
        EXPECT_TRUE(log.Contains(c.url, engine::LogLevel::Debug));
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    }
    // No redirect reached a file.
    for (const auto& seen : server.Seen()) EXPECT_NE(seen.path, "/etc/passwd");
}

TEST_F(CurlTransportTest, AServerThatNeverAnswersTimesOut) {
    WebRequest request = WebRequest::Get(server.Url("/silent"));
    request.SetTimeout(0.3);
    request.Send();
    RunUntilDone(request, 5);
    EXPECT_TRUE(request.IsNetworkError());
    EXPECT_NE(request.Error().find("imeout"), std::string::npos) << request.Error();
}

// Each lowered limit ends a transfer that the engine's own limits would let run on.
TEST_F(CurlTransportTest, LoweredLimitsEndTheTransfer) {
    engine::WebRequest::Settings().connectTimeoutSeconds = 60;
    engine::WebRequest::Settings().timeoutSeconds = 60;
    facadia::test::FullBacklog backlog;
    struct Case {
        const char* name;
        std::string url;
        void (*limit)(WebRequest&);
        const char* errorFragment;
    };
    const Case cases[] = {
        {"connect", backlog.Url("/ok"), [](WebRequest& r) { r.SetConnectTimeout(0.2); }, "onnect"},
        {"total", server.Url("/silent"), [](WebRequest& r) { r.SetTimeout(0.2); }, "imed out"},
        {"body", server.Url("/ok"), [](WebRequest& r) { r.SetMaxBodyBytes(4); }, "larger than 4 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebRequest request = WebRequest::Get(c.url);
        c.limit(request);
        request.Send();
        RunUntilDone(request, 20);
        EXPECT_TRUE(request.IsNetworkError());
        EXPECT_TRUE(request.Text().empty());
        EXPECT_NE(request.Error().find(c.errorFragment), std::string::npos) << request.Error();
    }
    // A body within a lowered cap still arrives whole.
    WebRequest within = WebRequest::Get(server.Url("/ok"));
    within.SetMaxBodyBytes(5);
    within.Send();
    RunUntilDone(within);
    EXPECT_EQ(within.Text(), "hello");
}

TEST_F(CurlTransportTest, LoopbackNeverGoesThroughAProxy) {
    const std::string deadProxy = "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort());
    setenv("http_proxy", deadProxy.c_str(), 1);
    setenv("HTTP_PROXY", deadProxy.c_str(), 1);
    WebRequest request = Fetch(server.Url("/ok"));
    unsetenv("http_proxy");
    unsetenv("HTTP_PROXY");
    EXPECT_FALSE(request.IsNetworkError()) << request.Error();
    EXPECT_EQ(request.Text(), "hello");
}

}  // namespace
