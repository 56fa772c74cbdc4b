/*
 * Tests what a caller hears after asking for an advert, and which hooks fire around it. The same
 * checks run over a table of four request functions, with columns for the points where they
 * differ. The fixture supplies the world, the house network, a placement and a journal, to which
 * the result callback and the hooks add their entries, so one comparison covers both content and
 * order. Answers arrive only as frames are run, so each test makes its request, steps the world
 * and then reads the journal.
 */
#include "AdFixture.h"

#include "engine/log/Log.h"

namespace facadia::test {
namespace {

using Request = void (*)(VextAd::Segment&, VextAd::ResultCallback);

// One request function with the behaviour expected of it. A new kind of advert is covered by most
// tests here once it has a row in the table.
struct Kind {
    const char* name;
    Request request;
    // Whether OnPreRequest is asked first and can stop the request.
    bool consultsPreRequest;
    // Whether a request lowers rewardedVideoRequestCancelled.
    bool resetsCancelFlag;
    // The start of the expected log line, which the zone's name follows.
    const char* logPrefix;
};
// Rewarded alone skips the pre-request hook, and Interstitial alone leaves the cancel flag as it
// is. The last two kinds log under the interstitial prefix.
const Kind kKinds[] = {
    {"Rewarded", &VextAd::Rewarded::Request, false, true, "VextAd.Rewarded.Request: "},
    {"Interstitial", &VextAd::Interstitial::Request, true, false, "VextAd.Interstitial.Request: "},
    {"SidePainterAd", &VextAd::SidePainterAd::Request, true, true, "VextAd.Interstitial.Request: "},
    {"ExtraMovementsAd", &VextAd::ExtraMovementsAd::Request, true, true, "VextAd.Interstitial.Request: "},
};

class VextAdRequest : public AdFixture {};

// Every kind, over the house network's settings: what the caller hears, when, and which hooks fire.
TEST_F(VextAdRequest, AnswersByNetworkOutcome) {
    // One network outcome: `set` changes settings that were just reset, and the other fields say
    // what must follow for every kind.
    struct Case {
        const char* what;
        std::function<void(ads::HouseAdSettings&)> set;
        const char* result;
        const char* hook;
        bool loaded;
    };
    const Case cases[] = {
        {"filled", [](ads::HouseAdSettings&) {}, "true", "OnLoaded", true},
        {"no fill", [](ads::HouseAdSettings& s) { s.fillRate = 0.0; }, "false", "OnError", false},
        {"network error", [](ads::HouseAdSettings& s) { s.requestError = true; }, "false", "OnError", false},
    };
    for (const Kind& kind : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ", " + c.what);
            // Back to the defaults for each case, or the zero fill rate of one case would carry
            // over into the next.
            network->settings = {};
            network->settings.latencySeconds = 0.2f;
            c.set(network->settings);
            // A new placement each time. One left loaded by the "filled" case would be answered at
            // once as already loaded, without reaching the network.
            placement = Config::Segment();
            placement.zones = {"zoneA", "zoneB"};
            journal.clear();
            engine::LogCapture log;

            kind.request(placement, Result());
            EXPECT_TRUE(journal.empty()) << "never inside the call";
            EXPECT_EQ(FramesUntil([&] { return !journal.empty(); }), FramesFor(0.2));
            // Two more frames would bring out a repeated answer or a late hook. The journal must
            // then hold exactly the caller's result followed by one hook.
            world->RunFrames(2);
            EXPECT_EQ(journal, (Journal{c.result, c.hook}));
            EXPECT_EQ(placement.IsReady(), c.loaded);
            if (c.loaded) {
                EXPECT_EQ(placement.ResponseZone, "zoneA");
            }
            EXPECT_TRUE(log.Contains(std::string(kind.logPrefix) + "zoneA"));
            if (!c.loaded) {
                // Only Rewarded has a failure message of its own; the other three share the
                // interstitial one.
                const bool rewarded = std::string(kind.name) == "Rewarded";
                EXPECT_TRUE(log.Contains(rewarded ? "rewarded video request failed" : "interstitial request failed"));
            }
        }
    }
}

TEST_F(VextAdRequest, AlreadyLoadedAnswersTrueAfterADeferralWithoutAskingTheNetworkAndStillTurnsTheZone) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // A non-empty ResponseZone is what makes a placement count as loaded, so setting it by
        // hand is enough.
        placement.ResponseZone = "loadedZone";
        placement.ZoneIndex = 0;
        journal.clear();
        const int requestsBefore = network->RequestCount();

        kind.request(placement, Result());
        EXPECT_EQ(FramesUntil([&] { return !journal.empty(); }), FramesFor(VextAd::AdMono::kDelaySeconds));
        world->RunFrames(300);
        EXPECT_EQ(journal, Journal{"true"}) << "no hook for an advert already there";
        EXPECT_EQ(network->RequestCount(), requestsBefore);
        // The zone index moves from 0 to 1 even though no zone was requested, while the loaded
        // zone stays as it was.
        EXPECT_EQ(placement.ZoneIndex, 1);
        EXPECT_EQ(placement.ResponseZone, "loadedZone");
    }
}

TEST_F(VextAdRequest, ZonelessPlacementAnswersFalseAfterADeferralAndAsksNothing) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // A list with one empty name counts as having no zone.
        placement.zones = {""};
        journal.clear();
        kind.request(placement, Result());
        EXPECT_EQ(FramesUntil([&] { return !journal.empty(); }), FramesFor(VextAd::AdMono::kDelaySeconds));
        world->RunFrames(300);
        EXPECT_EQ(journal, Journal{"false"});
        // Compared with zero and not with an earlier count, as no request in this test may reach
        // the network.
        EXPECT_EQ(network->RequestCount(), 0);
    }
}

TEST_F(VextAdRequest, PreRequestVetoStopsAllButRewardedAndCancelFlagIsResetByTheAidKinds) {
    int asked = 0;
    VextAd::OnPreRequest = [&](VextAd::Segment& s) {
        // The hook receives the caller's own placement, not a copy.
        EXPECT_EQ(&s, &placement);
        ++asked;
        return false;
    };
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        placement = Config::Segment();
        placement.zones = {"zoneA"};
        journal.clear();
        asked = 0;
        // Raised again for each kind, as the one before may have lowered it.
        Manager::RewardHandler::rewardedVideoRequestCancelled = true;
        const int requestsBefore = network->RequestCount();

        kind.request(placement, Result());
        world->RunFor(1.0);
        EXPECT_EQ(asked, kind.consultsPreRequest ? 1 : 0);
        // A vetoed caller hears nothing at all, not even "false", unlike a caller whose placement
        // has no zone.
        EXPECT_EQ(journal, kind.consultsPreRequest ? Journal{} : (Journal{"true", "OnLoaded"}));
        EXPECT_EQ(network->RequestCount() - requestsBefore, kind.consultsPreRequest ? 0 : 1);
        EXPECT_EQ(placement.ZoneIndex, kind.consultsPreRequest ? 0 : 1) << "a veto reads no zone";
        // SidePainterAd and ExtraMovementsAd lower the flag although their request was vetoed, so
        // the reset does not depend on the hook's answer.
        EXPECT_EQ(Manager::RewardHandler::rewardedVideoRequestCancelled, !kind.resetsCancelFlag);
    }
}

TEST_F(VextAdRequest, MissingCallbackIsSkippedAndHooksStillFire) {
    VextAd::Interstitial::Request(placement);
    world->RunFor(0.3);
    // With no callback given, the hook's entry is the only trace of the load.
    EXPECT_EQ(journal, Journal{"OnLoaded"});
    VextAd::Interstitial::Request(placement);  // already loaded: nothing to hear
    world->RunFor(0.3);
    EXPECT_EQ(journal, Journal{"OnLoaded"});
}

// The placement keeps its address while its content changes, so a late answer cannot be matched by
// address alone. It must not mark the new content as loaded.
TEST_F(VextAdRequest, AnswerForAPlacementOverwrittenMeanwhileLeavesTheNewOneAlone) {
    VextAd::Rewarded::Request(placement, Result());
    Config::Segment fresh;
    fresh.zones = {"other"};
    placement = fresh;  // a newly applied configuration replaces the placement in place
    world->RunFor(0.3);
    EXPECT_EQ(journal, Journal{"true"}) << "the caller still hears; hooks get no placement";
    EXPECT_FALSE(placement.IsReady());
}

TEST_F(VextAdRequest, ALaterGameGetsItsOwnRelayAndAdScreenAndNoAnswerOfTheFirst) {
    VextAd::Rewarded::Request(placement, Result());  // its answer dies with this game
    // Builds a second game while the first one's request is still pending.
    Build();
    // Emptied so that the next request really goes to the new network.
    placement.ResponseZone.clear();
    world->RunFor(0.5);
    EXPECT_EQ(journal, Journal{});

    VextAd::Interstitial::Request(placement, Result());
    world->RunFor(0.3);
    EXPECT_EQ(journal, (Journal{"true", "OnLoaded"}));
    // The placement is loaded by now, so only the deferred "true" is added, without a hook.
    VextAd::Interstitial::Request(placement, Result());  // answered through a new relay
    world->RunFor(0.2);
    EXPECT_EQ(journal, (Journal{"true", "OnLoaded", "true"}));
    // Both helper objects must exist in the new scene; ones remembered from the first game would
    // have gone with its world.
    ASSERT_NE(world->GetScene().Find("VextAd"), nullptr);
    EXPECT_NE(world->GetScene().Find("HouseAds"), nullptr);
}

}  // namespace
}  // namespace facadia::test
