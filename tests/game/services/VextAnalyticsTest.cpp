/*
 * Drives the analytics facade through its static calls and checks what leaves it: JSON events read
 * back with Events(), lines in the log, and attribution events recorded by the fixture's bridge.
 * Event tests begin with Start() or StartWithRemote(); the attribution tests send without either.
 * Dimensions depend on earlier calls, since the A/B group entries appear in an event's
 * "dimensions" once the groups have been read. Reachability, the notification callback and the
 * bridge class name are process-wide settings that tests change before the calls that depend on
 * them.
 */
#include "AnalyticsFixture.h"

#include "engine/app/Application.h"
#include "engine/log/Log.h"

namespace facadia::test {
namespace {

using Json = nlohmann::ordered_json;

class VextAnalyticsTest : public AnalyticsFixture {};

// Four calls give exactly four events and the first has seq 1, so Start() itself must not send an
// event.
TEST_F(VextAnalyticsTest, StartSetsTheStoreDimensionAndEventsCarryTheirFieldsInOrder) {
    Start();
    VextAnalytics::Levels::Complete(0, 12, 0);
    VextAnalytics::Levels::Start(1, 3);
    VextAnalytics::SinkGem("shop", 150, "sponge_4");
    VextAnalytics::Resources::Source("coin", "gift", "offline", 20);

    const auto events = Events();
    ASSERT_EQ(events.size(), 4u);
    Json first = events[0];
    EXPECT_EQ(first["seq"], 1);
    EXPECT_TRUE(first["utc_ms"].is_number_integer());
    // The time differs on each run, so it is checked for type alone and removed. The rest is
    // compared as text: ordered_json keeps insertion order, which makes a reordered field fail
    // here although the values are equal.
    first.erase("utc_ms");
    // custom02 stands alone because no A/B group has been read in this test. The level numbers go
    // out as strings ("0", "12") while the score stays a number.
    EXPECT_EQ(first.dump(), R"({"seq":1,"category":"progression","status":"complete","progression01":"Levels",)"
                            R"("progression02":"0","progression03":"12","score":0,"dimensions":{"custom02":"Google"}})");
    EXPECT_EQ(events[1]["status"], "start");
    EXPECT_EQ(events[1]["progression02"], "1");
    EXPECT_EQ(events[1]["progression03"], "3");
    EXPECT_EQ(events[1]["score"], 0);
    EXPECT_EQ(events[2]["category"], "resource");
    EXPECT_EQ(events[2]["flow"], "sink");
    EXPECT_EQ(events[2]["currency"], "gem");
    EXPECT_EQ(events[2]["amount"], 150.0);
    EXPECT_EQ(events[2]["item_type"], "shop");
    EXPECT_EQ(events[2]["item_id"], "sponge_4");
    EXPECT_EQ(events[3]["flow"], "source");
    EXPECT_EQ(events[3]["currency"], "coin");
    EXPECT_EQ(events[3]["item_type"], "gift");
    EXPECT_EQ(events[3]["item_id"], "offline");
}

TEST_F(VextAnalyticsTest, AdvertEventsNameTheNetworkInLowerCaseAndFailuresNeedAConnection) {
    Start();
    // Failed() depends on the connection, so the probe is fixed instead of relying on the
    // machine's network. Carrier data counts as connected.
    engine::Application::SetReachabilityProbe(
        std::make_unique<engine::FixedReachability>(engine::NetworkReachability::ReachableViaCarrierDataNetwork));
    VextAnalytics::Ad::Rewarded::Requested("winMultiply");
    VextAnalytics::Ad::Rewarded::Showed("winMultiply");
    VextAnalytics::Ad::Rewarded::Succeeded("winMultiply");
    VextAnalytics::Ad::Rewarded::Failed("winMultiply");
    VextAnalytics::Ad::Interstitial::Show("levelFinished");
    // The same call without a connection must add no event, so six calls leave five rows in the
    // table below.
    engine::Application::SetReachabilityProbe(
        std::make_unique<engine::FixedReachability>(engine::NetworkReachability::NotReachable));
    VextAnalytics::Ad::Rewarded::Failed("offline");
    // The probe is static and would outlive this test, so it is taken out again before the checks,
    // where a failed ASSERT could return early.
    engine::Application::SetReachabilityProbe(nullptr);

    struct Row {
        const char* action;
        const char* type;
        const char* placement;
    };
    const Row expected[] = {
        {"request", "rewarded_video", "winMultiply"},
        {"show", "rewarded_video", "winMultiply"},
        {"reward_received", "rewarded_video", "winMultiply"},
        {"failed_show", "rewarded_video", "winMultiply"},
        {"show", "interstitial", "levelFinished"},
    };
    const auto events = Events();
    // A fatal check, because the loop uses the event index to read expected[] and an extra event
    // would run past its end.
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i]["category"], "ad");
        EXPECT_EQ(events[i]["action"], expected[i].action);
        EXPECT_EQ(events[i]["ad_type"], expected[i].type);
        EXPECT_EQ(events[i]["ad_sdk"], "houseads");
        EXPECT_EQ(events[i]["placement"], expected[i].placement);
    }
}

// Spaces go wherever they stand: " Red  Roof " has one in front, two inside and one behind, and
// becomes "redroof". The third name needs Unicode case mapping, as a bytewise ASCII conversion
// would leave É and the Greek capitals unchanged.
TEST_F(VextAnalyticsTest, CrossPromotionNamesLoseSpacesAndCase) {
    Start();
    VextAnalytics::Ad::Cross::Show("Blue Sky 2");
    VextAnalytics::Ad::Cross::Clicked(" Red  Roof ");
    VextAnalytics::Ad::Cross::Show("Été Fun ΣΟΦΙΑ");  // beyond ASCII too
    const auto events = Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["category"], "design");
    EXPECT_EQ(events[0]["event_id"], "ad:cross:show:bluesky2");
    EXPECT_EQ(events[0]["value"], 1.0);
    EXPECT_EQ(events[1]["event_id"], "ad:cross:clicked:redroof");
    EXPECT_EQ(events[2]["event_id"], "ad:cross:show:étéfunσοφια");
}

TEST_F(VextAnalyticsTest, WithoutRemoteConfigurationGetsReturnTheirDefaultsSilently) {
    Start();
    // Capturing starts after Start(), so what start-up logs does not count against the silence
    // expected from the getters.
    engine::LogCapture log;
    EXPECT_EQ(VextAnalytics::ABTest::GetGroup(2), 2);
    EXPECT_EQ(VextAnalytics::ABTest::GetLevelGroup(1), 1);
    EXPECT_EQ(VextAnalytics::ABTest::Get("anything", std::string("dflt")), "dflt");
    EXPECT_TRUE(log.Lines().empty());
    VextAnalytics::Levels::Start(0, 1);
    // The two group reads above put custom01 and custom03 here, built from the defaults they
    // returned: 2 gives "group_2" and 1 gives "level_group_1". The string read of "anything" adds
    // no dimension.
    EXPECT_EQ(Events().back()["dimensions"].dump(),
              R"({"custom01":"group_2","custom02":"Google","custom03":"level_group_1"})");
}

// Groups come back as the remote configuration says; the dimensions carry them clamped.
TEST_F(VextAnalyticsTest, RemoteGroupsAreReturnedUnclampedAndDimensionsClamped) {
    struct Case {
        const char* remote;
        int group, levelGroup;
        const char* dimensions;
    };
    // The getters are called with defaults 3 and 1. A remote "7" is returned as 7 but sent as
    // group_3, and "-4" is returned as -4 but sent as level_group_0. Text that is no int falls
    // back to the default: "abc", the empty string, "+-5", and "2147483648", which is one above
    // the largest 32-bit int. A bare JSON number such as 2 is read like its quoted form.
    const Case cases[] = {
        {R"({"group":"7","level_group":"5"})", 7, 5, R"({"custom01":"group_3","custom02":"Google","custom03":"level_group_1"})"},
        {R"({"group":"-1","level_group":"-4"})", -1, -4, R"({"custom01":"group_0","custom02":"Google","custom03":"level_group_0"})"},
        {R"({"group":2,"level_group":"abc"})", 2, 1, R"({"custom01":"group_2","custom02":"Google","custom03":"level_group_1"})"},
        {R"({"group":"","level_group":"2147483648"})", 3, 1, R"({"custom01":"group_3","custom02":"Google","custom03":"level_group_1"})"},
        {R"({"group":"+-5","level_group":"+1"})", 3, 1, R"({"custom01":"group_3","custom02":"Google","custom03":"level_group_1"})"},
        {R"({"other":"x"})", 3, 1, R"({"custom01":"group_3","custom02":"Google","custom03":"level_group_1"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote);
        StartWithRemote(c.remote);
        ASSERT_TRUE(VextAnalytics::Service().IsRemoteConfigReady());
        EXPECT_EQ(VextAnalytics::ABTest::GetGroup(3), c.group);
        EXPECT_EQ(VextAnalytics::ABTest::GetLevelGroup(1), c.levelGroup);
        VextAnalytics::Levels::Start(0, 1);
        // back() picks the event just sent, so the check does not depend on how many events
        // earlier rows produced.
        EXPECT_EQ(Events().back()["dimensions"].dump(), c.dimensions);
    }
}

TEST_F(VextAnalyticsTest, UpdateCallsOnRecievedAndLogsTheConfiguration) {
    int received = 0;
    // Set before StartWithRemote(), because the notification arrives during that call. The lambda
    // holds a reference to the local counter.
    VextAnalytics::ABTest::OnRecieved = [&] {
        ++received;
        // The configuration has to be stored before the callback runs; otherwise this read would
        // return its default, 0.
        EXPECT_EQ(VextAnalytics::ABTest::GetGroup(0), 1) << "values are readable from the notification";
    };
    engine::LogCapture log;
    StartWithRemote(R"({"group":"1"})");
    EXPECT_EQ(received, 1);
    EXPECT_TRUE(log.Contains(R"(Analytics: remote configuration {"group":"1"})"));
    // The default '0' in this line is the one passed by the read inside the callback, so the value
    // is logged when it is read.
    EXPECT_TRUE(log.Contains("Analytics: remote value 'group' (default '0') is '1'"));
}

// Of eight calls four are sent. The three identifiers of eight characters are refused with a
// warning each, and the empty one is dropped without a warning. Length is counted in characters,
// not bytes: "épéeàlà" passes with 11 bytes.
TEST_F(VextAnalyticsTest, AttributionIdentifiersUpToSevenCharactersAreSent) {
    engine::LogCapture log;
    VextAnalytics::Attribution::NewEvent("");
    VextAnalytics::Attribution::NewEvent("abcdefg");
    VextAnalytics::Attribution::NewEvent("abcdefgh");
    VextAnalytics::Attribution::NewEvent("abcdefgh", {{"k", "v"}});
    VextAnalytics::Attribution::NewEvent("lvlup", {{"level", "12"}, {"group", "2"}});
    VextAnalytics::Attribution::NewEvent("adsho", {});
    VextAnalytics::Attribution::NewEvent("épéeàlà");   // 7 characters in 11 bytes
    VextAnalytics::Attribution::NewEvent("éééééééé");  // 8 characters

    ASSERT_EQ(bridge->Events().size(), 4u);
    EXPECT_EQ(bridge->Events()[0].id, "abcdefg");
    EXPECT_EQ(bridge->Events()[3].id, "épéeàlà");
    // Leaving the attributes out and passing an empty map are different events: the first has no
    // value here, while "adsho" below carries an empty list.
    EXPECT_FALSE(bridge->Events()[0].attributes.has_value());
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    // The attributes arrive sorted by key, so "group" comes first although "level" was passed
    // first.
    EXPECT_EQ(bridge->Events()[1].attributes, (Attributes{{"group", "2"}, {"level", "12"}}));
    EXPECT_EQ(bridge->Events()[2].attributes, Attributes{}) << "an empty map is still a map";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains("abcdefgh", engine::LogLevel::Warning));
    EXPECT_EQ(bridge->LiveObjects(), 0) << "every string and map made is released";
    EXPECT_EQ(bridge->ClassLookups(), 1) << "the bridge class is made once and kept";

    // The bridge's log file holds one JSON object per sent event, in sending order. Refused
    // identifiers leave no line, and "attributes" is missing when none were given but {} for an
    // empty map.
    std::ifstream in(bridge->LogFile());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{R"({"event":"abcdefg"})",
                                               R"({"event":"lvlup","attributes":{"group":"2","level":"12"}})",
                                               R"({"event":"adsho","attributes":{}})", R"({"event":"épéeàlà"})"}));
}

TEST_F(VextAnalyticsTest, AttributionGoesToTheBridgeClassNamedInTheSettings) {
    const std::string saved = attribution::AttributionSettings::bridgeClassName;
    // Changed before this test's first event, since the bridge class is looked up once and then
    // kept.
    attribution::AttributionSettings::bridgeClassName = "org.example.Tracker";
    VextAnalytics::Attribution::NewEvent("first");
    // Restored before the assertions, so that a failing ASSERT, which returns at once, cannot
    // leave the changed name to later tests.
    attribution::AttributionSettings::bridgeClassName = saved;
    ASSERT_EQ(bridge->Events().size(), 1u);
    EXPECT_EQ(bridge->Events()[0].className, "org.example.Tracker");
}

}  // namespace
}  // namespace facadia::test
