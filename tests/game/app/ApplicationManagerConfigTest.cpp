// The tuning fetch at start-up against the test's own web server: the address, what each
// kind of answer leaves in force, the A/B refresh and the subscription, and the fetch's own limits.

#include "engine/time/SystemClock.h"
#include "game/meta/FlowFixture.h"

#include <fstream>
#include <sstream>

namespace facadia::test {
namespace {

// Reads the sample afresh on each call. FACADIA_SOURCE_DIR must be set, because a std::string
// cannot be built from the null that getenv returns otherwise. A file that cannot be opened gives
// an empty string and no error.
std::string SampleDocument() {
    std::ifstream in(std::string(std::getenv("FACADIA_SOURCE_DIR")) + "/content/remote/1/config.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ConfigFetchTest : public FlowFixture {
protected:
    void BeforeBuild() override {
        // The analytics service puts this player in group 1, whose entries the sample changes.
        remote = {{"group", "1"}, {"level_group", "1"}};
        remoteReady = true;
        if (!useServer) return;
        configAddress = server.Url("/");
    }
    void Serve(FakeAnswer next) { answer = std::move(next); }
    /// The sample's group-1 entry is in force (a joy limit of 150; the asset knows only 100).
    static bool SampleInForce() { return Config::GlobalConfig::GamePlay().joyLimit == 150; }
    bool Subscribed() const { return static_cast<bool>(VextAnalytics::ABTest::OnRecieved); }
    bool SplashShown() const { return Shown(view->splashObject.Get()); }

    bool useServer = true;
    // The game's first frames run before the sample arrives, as over a real network.
    FakeAnswer answer = Delayed(0.2, Answer(200, SampleDocument()));
    FakeWebServer server{[this](const FakeRequest&) { return answer; }};
};

TEST_F(ConfigFetchTest, TheAddressIsBaseVersionPathAndLocalTicks) {
    FinishFetch();
    const std::int64_t ticks = engine::kTicksAtFileTimeEpoch + kStart;
    EXPECT_EQ(app->LastConfigAddress(), server.Url("/1/config.txt?t=" + std::to_string(ticks)));
    // Start-up sends one request and no retry; the assertion also guards the index on the next
    // line.
    ASSERT_EQ(server.Seen().size(), 1u);
    EXPECT_EQ(server.Seen()[0].path, "/1/config.txt?t=" + std::to_string(ticks));
}

TEST_F(ConfigFetchTest, TheSampleIsAppliedTheSplashEndsAndTheGroupsAreRefreshed) {
    EXPECT_TRUE(SplashShown());
    EXPECT_FALSE(SampleInForce());
    FinishFetch();
    EXPECT_FALSE(SplashShown());
    EXPECT_EQ(Config::GlobalConfig::Group(), 1);
    EXPECT_EQ(Config::GlobalConfig::LevelGroup(), 1);
    EXPECT_TRUE(SampleInForce());
    ASSERT_TRUE(Subscribed());

    // A later report of the analytics service refreshes them again.
    analytics->remote["group"] = "0";
    // Calling the hook by hand plays the part of a new report. Group 0 has no joy limit of its own
    // in the sample, so the value falls from 150 back to 100: a refresh works the tuning out anew
    // and leaves nothing of the old group behind.
    VextAnalytics::ABTest::OnRecieved();
    EXPECT_EQ(Config::GlobalConfig::Group(), 0);
    EXPECT_EQ(Config::GlobalConfig::GamePlay().joyLimit, 100);
}

struct Outcome {
    const char* name;
    std::function<FakeAnswer()> answer;
    bool applied;    // the document's tuning in force
    bool refreshed;  // groups refreshed and the subscription made (any answer of the server)
};

// GoogleTest finds this by argument type; without it a failing case would be printed as raw bytes.
void PrintTo(const Outcome& outcome, std::ostream* out) { *out << outcome.name; }

class ConfigAnswerTest : public ConfigFetchTest, public testing::WithParamInterface<Outcome> {
protected:
    void BeforeBuild() override {
        ConfigFetchTest::BeforeBuild();
        Serve(GetParam().answer());
    }
};

TEST_P(ConfigAnswerTest, EveryAnswerEndsTheSplashWithTheRightTuningInForce) {
    FinishFetch();
    EXPECT_FALSE(SplashShown());
    EXPECT_EQ(SampleInForce(), GetParam().applied);
    EXPECT_EQ(Subscribed(), GetParam().refreshed);
    EXPECT_EQ(Config::GlobalConfig::Group(), GetParam().refreshed ? 1 : 0);
    // A second tuned value, besides the joy limit: 80 comes from the document, 50 holds without
    // it.
    EXPECT_EQ(Config::GlobalConfig::GamePlay().spongePriceBase, GetParam().applied ? 80 : 50);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ConfigAnswerTest,
    testing::Values(
        Outcome{"WithAByteOrderMark", [] { return Answer(200, "\xEF\xBB\xBF" + SampleDocument()); }, true, true},
        Outcome{"AnErrorPage", [] { return Answer(500, "<html><body>Internal error</body></html>"); }, false, true},
        // A document is tuning only when the server answers it as found.
        Outcome{"ADocumentAnsweredNotFound", [] { return Answer(404, SampleDocument()); }, false, true},
        Outcome{"ADocumentAnsweredUnavailable", [] { return Answer(503, SampleDocument()); }, false, true},
        Outcome{"AnEmptyBody", [] { return Answer(200, ""); }, false, true},
        Outcome{"AnInvalidDocument", [] { return Answer(200, R"({"gamePlay": [], "rewards": "many"})"); }, false, true},
        Outcome{"ATruncatedDocument", [] { return Answer(200, SampleDocument().substr(0, 500)); }, false, true},
        Outcome{"ABodyOverOneMebibyte",
                [] { return Answer(200, "[" + std::string((1u << 20) + 16, ' ') + "]"); }, false, false},
        Outcome{"NoAnswerAtAll", [] { return NoAnswer(); }, false, false}),
    [](const testing::TestParamInfo<Outcome>& p) { return std::string(p.param.name); });

class RefusedConfigTest : public ConfigFetchTest {
protected:
    void BeforeBuild() override {
        // Has to come before the base call, which reads the flag.
        useServer = false;
        ConfigFetchTest::BeforeBuild();
    }
};

TEST_F(RefusedConfigTest, ARefusedConnectionEndsTheSplashAndConsultsNoGroup) {
    // The remote configuration says 1, so a group consulted by mistake would show up as a change
    // from 0.
    Config::GlobalConfig::SetGroup(0);
    FinishFetch();
    EXPECT_FALSE(SplashShown());
    EXPECT_FALSE(SampleInForce());
    EXPECT_FALSE(Subscribed());
    EXPECT_EQ(Config::GlobalConfig::Group(), 0) << "the stored groups keep their values";
}

class UnansweredConnectTest : public ConfigFetchTest {
protected:
    void BeforeBuild() override {
        ConfigFetchTest::BeforeBuild();
        Serve(NeverAccepted());
    }
};

TEST_F(UnansweredConnectTest, AConnectionNeverAcceptedCountsAsANetworkFailure) {
    FinishFetch();
    EXPECT_FALSE(SplashShown());
    EXPECT_FALSE(SampleInForce());
    EXPECT_FALSE(Subscribed());
}

TEST_F(ConfigFetchTest, WithoutARemoteConfigurationTheGroupsStayAsStored) {
    analytics->ready = false;
    Config::GlobalConfig::SetGroup(3);
    FinishFetch();
    EXPECT_EQ(Config::GlobalConfig::Group(), 3);
    analytics->ready = true;
    // The subscription exists although no group was ready at the fetch, so a report that comes
    // later still moves the player from 3 to 1.
    VextAnalytics::ABTest::OnRecieved();
    EXPECT_EQ(Config::GlobalConfig::Group(), 1);
}

}  // namespace
}  // namespace facadia::test
