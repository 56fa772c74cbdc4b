/*
 * Exercises the analytics service from outside, through its two jobs: fetching a remote
 * configuration over the web and appending events to a file as one JSON object per line. The fetch
 * tests start a request with Initialize, then step the fixture's world until it ends, because the
 * fake servers' answers arrive only in game time. The event tests need neither Initialize nor
 * frames: they add events and read the file straight back.
 */
#include "sdk/analytics/EventLogAnalytics.h"

#include "engine/log/Log.h"
#include "engine/time/SystemClock.h"
#include "engine/web/WebRequest.h"
#include "support/FakeWebServer.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace facadia::test {
namespace {

// Member order matters: the fake network is up before MakeWorld runs, so the world gets the fake
// transport, and the world is destroyed while that network still stands.
class EventLog : public ::testing::Test {
protected:
    analytics::EventLogSettings Settings(std::string url = "") {
        analytics::EventLogSettings s;
        s.logFile = dir / "log.jsonl";
        s.remoteConfigUrl = std::move(url);
        return s;
    }
    // Runs frames until the fetch has ended, for at most a minute of game time.
    void Settle(analytics::EventLogAnalytics& service) {
        for (std::int64_t i = 0, n = FramesFor(60); i < n && service.FetchPending(); ++i) world->Step();
        // A fatal assertion leaves only this helper; the calling test carries on after the failure
        // is recorded.
        ASSERT_FALSE(service.FetchPending());
    }
    std::vector<std::string> Lines(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::vector<std::string> lines;
        // A file that cannot be opened gives an empty list, since the first getline already fails.
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    TempDir dir;
    FakeWebNetwork network;  // the remote configuration's servers are the test's own
    std::unique_ptr<engine::World> world = MakeWorld();
};

// An object of `n` distinct keys.
std::string ManyMembers(int n) {
    std::string text = "{";
    // The comma goes before every key but the first: n = 2 gives {"k0":1,"k1":1}.
    for (int i = 0; i < n; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    return text + "}";
}

TEST_F(EventLog, RemoteConfigurationIsReadyOnlyAfterAGoodDocument) {
    struct Case {
        const char* what;
        FakeAnswer answer;
        bool ready;
        const char* error;
    };
    // `error` is a piece of the expected log message, null where the document is accepted. The
    // last body carries 2 << 20 = 2,097,152 pad characters, and the fake transport itself fails it
    // against the transfer's maxBodyBytes, so that document never reaches the service's parser.
    const Case cases[] = {
        {"object", Answer(200, R"({"group":"2","n":5,"flag":true})"), true, nullptr},
        {"with a byte-order mark", Answer(200, "\xEF\xBB\xBF{\"group\":\"2\"}"), true, nullptr},
        {"not found", Answer(404, R"({"group":"2"})"), false, "answered HTTP 404"},
        {"an array", Answer(200, R"(["group"])"), false, "not a JSON object"},
        {"not JSON", Answer(200, "group=2"), false, "not a JSON object"},
        // Hostile answers: refused by the engine's limits, never a crash or minutes of work.
        {"nested 100,000 deep", Answer(200, std::string(100'000, '[')), false, "nesting deeper than"},
        {"too many members", Answer(200, ManyMembers(5000)), false, "more than"},
        {"over a megabyte", Answer(200, "{\"group\":\"2\",\"pad\":\"" + std::string(2 << 20, 'x') + "\"}"), false,
         "the body is larger than"},
    };
    // One server for every case, each case at its own path.
    FakeWebServer server([&](const FakeRequest& seen) {
        // Drops the five characters of "/case", so "/case7" picks cases[7].
        const std::size_t index = std::stoul(seen.path.substr(std::string("/case").size()));
        return index < std::size(cases) ? cases[index].answer : Answer(500, "");
    });
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        analytics::EventLogAnalytics service(Settings(server.Url("/case" + std::to_string(i))));
        int updates = 0;
        // Subscribed before Initialize so that no update can slip by uncounted.
        service.SubscribeRemoteConfigUpdates([&] { ++updates; });
        engine::LogCapture log;
        service.Initialize();
        // No frame has run since the request began, so even a good answer cannot have been
        // delivered yet.
        EXPECT_FALSE(service.IsRemoteConfigReady());
        Settle(service);
        EXPECT_EQ(service.IsRemoteConfigReady(), c.ready);
        EXPECT_EQ(updates, c.ready ? 1 : 0);
        // Both accepted documents hold "2" for this key, so the default "0" shows that nothing was
        // taken from a refused one.
        EXPECT_EQ(service.GetRemoteConfigValue("group", "0"), c.ready ? "2" : "0");
        EXPECT_EQ(service.GetRemoteConfigValue("missing", "dflt"), "dflt");
        if (c.error) {
            EXPECT_TRUE(log.Contains(c.error, engine::LogLevel::Error));
            EXPECT_EQ(service.GetRemoteConfigContent(), "");
        }
    }
}

TEST_F(EventLog, NonStringRemoteValuesReadAsTheirJsonText) {
    FakeWebServer server([](const FakeRequest&) { return Answer(200, R"({"n":5,"flag":true,"s":"x"})"); });
    analytics::EventLogAnalytics service(Settings(server.Url("/remote")));
    service.Initialize();
    Settle(service);
    EXPECT_EQ(service.GetRemoteConfigValue("n", ""), "5");
    EXPECT_EQ(service.GetRemoteConfigValue("flag", ""), "true");
    // The content is the stored form, not the body as sent: each value has become a string and the
    // keys come out sorted, flag before n.
    EXPECT_EQ(service.GetRemoteConfigContent(), R"({"flag":"true","n":"5","s":"x"})");
}

TEST_F(EventLog, NoAddressOrNoServerMeansNeverReady) {
    analytics::EventLogAnalytics none(Settings());
    none.Initialize();
    analytics::EventLogAnalytics refused(Settings(FakeWebNetwork::RefusedUrl("/remote")));
    // Opened after `none` has initialised, so the error looked for below belongs to the refused
    // request.
    engine::LogCapture log;
    refused.Initialize();
    Settle(refused);
    EXPECT_FALSE(none.IsRemoteConfigReady());
    EXPECT_FALSE(refused.IsRemoteConfigReady());
    EXPECT_TRUE(log.Contains("remote configuration from", engine::LogLevel::Error));
}

TEST_F(EventLog, ServiceGoneBeforeTheAnswerIsNotCalled) {
    FakeWebServer server([](const FakeRequest&) { return Answer(200, R"({"a":"b"})"); });
    {
        // The answer is settled when the request begins but delivered only by a world step;
        // leaving this block without one destroys the service with its transfer still outstanding.
        analytics::EventLogAnalytics service(Settings(server.Url("/remote")));
        service.Initialize();
    }
    world->RunFrames(500);  // under ASan a call into the dead service would be caught here
    SUCCEED();
}

TEST_F(EventLog, DimensionsInForceAreWrittenWithEachEventAndUnknownOnesRefused) {
    // 2026-01-01T00:00:00.250Z as file time.
    engine::ManualSystemClock clock((1767225600LL * 1000 + 250) * 10'000 + 116444736000000000LL);
    // This clock does not advance by itself, so both events carry the same utc_ms, 1767225600250.
    engine::SystemClock::Install(&clock);
    analytics::EventLogAnalytics service(Settings());
    service.AddDesignEvent("before", 2.5f);
    service.SetCustomDimension(1, "group_1");
    // Dimension 2 stays unset, and the second line must leave it out rather than write it empty.
    service.SetCustomDimension(3, "level_group_0");
    engine::LogCapture log;
    service.SetCustomDimension(4, "nowhere");
    EXPECT_TRUE(log.Contains("no custom dimension 4", engine::LogLevel::Error));
    service.AddAdEvent(analytics::AdAction::FailedShow, analytics::AdType::Interstitial, "houseads", "wall");

    // Read while the service is still alive, so each line has to be in the file by the time its
    // Add call returns.
    const auto lines = Lines(dir / "log.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    engine::SystemClock::Install(nullptr);
    EXPECT_EQ(lines[0], R"({"seq":1,"utc_ms":1767225600250,"category":"design","event_id":"before","value":2.5,)"
                        R"("dimensions":{}})");
    EXPECT_EQ(lines[1], R"({"seq":2,"utc_ms":1767225600250,"category":"ad","action":"failed_show","ad_type":"interstitial",)"
                             R"("ad_sdk":"houseads","placement":"wall",)"
                             R"("dimensions":{"custom01":"group_1","custom03":"level_group_0"}})");
}

TEST_F(EventLog, LinesThatCannotBeWrittenAreKeptAndWrittenLater) {
    // A file where the log's folder should be: nothing can be written until it goes.
    WriteFile(dir / "blocked", "");
    analytics::EventLogSettings s;
    // The parent of this path is a regular file, so opening the log fails until the test removes
    // it.
    s.logFile = dir / "blocked" / "log.jsonl";
    analytics::EventLogAnalytics service(s);
    engine::LogCapture log;
    service.AddDesignEvent("one", 1.0f);
    service.AddDesignEvent("two", 1.0f);
    EXPECT_EQ(service.PendingLines(), 2u);
    EXPECT_TRUE(log.Contains("cannot open the event log", engine::LogLevel::Error));

    std::filesystem::remove(dir / "blocked");
    // Adding an event is what retries the kept lines. By now "blocked" does not exist at all, so
    // the service must also create the folder.
    service.AddDesignEvent("three", 1.0f);
    EXPECT_EQ(service.PendingLines(), 0u);
    const auto lines = Lines(s.logFile);
    ASSERT_EQ(lines.size(), 3u);
    // Sequence numbers 1, 2, 3 in file order show that the kept lines go out first and keep the
    // numbers they were given when added.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(nlohmann::json::parse(lines[static_cast<std::size_t>(i)])["seq"], i + 1);
}

}  // namespace
}  // namespace facadia::test
