/*
 * Takes a rewarded advert from request to close on a simulated clock, with a Play button under the
 * card to show whether presses get through. Answers to requests and shows land in one journal
 * beside the placement's events, so the tests check their order as well as their outcome. The
 * usual path is settings, request, a wait for the load, show, countdown, Close, then a short wait
 * for the answer. Two tests need no card: one parses settings text, the other draws fills from a
 * seed.
 */
#include "AdFixture.h"

#include "engine/drive/TestInput.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace facadia::test {
namespace {

using Drive = engine::TestInput;

// The card over a game screen with one button right in its middle.
class AdCard : public AdFixture {
protected:
    AdCard() {
        engine::GameObject& canvas = world->GetScene().CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::CanvasScaler>();
        engine::GameObject& play = canvas.CreateChild("Play");
        engine::RectTransform::Of(play).SetSizeDelta({300, 300});
        play.AddComponent<engine::Image>();
        play.AddComponent<engine::Button>().onClick.AddListener([this] { ++playPresses; });
        world->Step();
    }
    // False both when the card has no Close object and when that object or a parent of it is
    // inactive.
    bool CloseVisible() {
        engine::GameObject* close = world->GetScene().Find("HouseAds/Card/Close");
        return close && close->ActiveInHierarchy();
    }
    // Looks the text up without a null check, so call it only once a card has been shown.
    std::string Countdown() { return world->GetScene().Find("HouseAds/Card/Countdown")->GetComponent<engine::Text>()->text; }
    // Requests and shows a rewarded video with the settings given as the command line would.
    void Watch(const char* settings) {
        // Settings add up over calls within a test, since a pair that is not named keeps its
        // value. A failed assertion here leaves this helper, not the test that called it.
        ASSERT_TRUE(network->settings.Apply(settings));
        VextAd::Rewarded::Request(placement, Result());
        // Runs just past the load delay, so that the request has been answered before the show.
        world->RunFor(network->settings.latencySeconds + 0.01);
        VextAd::Rewarded::Show(placement, Result());
        world->Step();
    }
    int playPresses = 0;
};

TEST_F(AdCard, RewardedCardCountsDownThenOffersCloseAndBlocksTheScreenBeneath) {
    Watch("rewarded-seconds=2");
    EXPECT_EQ(journal, (Journal{"true", "OnLoaded", "OnOpen"}));
    EXPECT_EQ(Countdown(), "2");
    EXPECT_FALSE(CloseVisible());
    EXPECT_FALSE(Drive::Press(*world, "Canvas/Play"));
    EXPECT_FALSE(Drive::Press(*world, "HouseAds/Card/Close")) << "not there before the countdown ends";
    EXPECT_EQ(playPresses, 0);

    world->RunFor(1.0);
    EXPECT_EQ(Countdown(), "1");
    world->RunFor(1.0);
    EXPECT_TRUE(CloseVisible());
    EXPECT_EQ(journal, (Journal{"true", "OnLoaded", "OnOpen"})) << "the reward is answered once the card is gone";

    EXPECT_TRUE(Drive::Press(*world, "HouseAds/Card/Close"));
    EXPECT_FALSE(network->Screen()->CardShowing());
    // The answer is not expected in the same frame as the press, so time runs on before the
    // journal is read.
    world->RunFor(0.2);
    EXPECT_EQ(journal, (Journal{"true", "OnLoaded", "OnOpen", "true", "OnClose"}));
    EXPECT_TRUE(Drive::Press(*world, "Canvas/Play"));
    EXPECT_EQ(playPresses, 1);
}

TEST_F(AdCard, ClosedEarlyGivesNoReward) {
    Watch("early-close=on, rewarded-seconds=2");
    EXPECT_TRUE(CloseVisible());
    EXPECT_FALSE(Drive::Press(*world, "Canvas/Play"));
    world->RunFor(0.5);
    EXPECT_TRUE(Drive::Press(*world, "HouseAds/Card/Close"));
    // Runs past the moment the two-second countdown would have ended, so a reward paid late would
    // show up in the journal.
    world->RunFor(2.0);
    EXPECT_EQ(journal, (Journal{"true", "OnLoaded", "OnOpen", "false", "OnClose"}));
}

TEST_F(AdCard, NoFillAndErrorsPutUpNoCard) {
    struct Case {
        const char* settings;
        Journal expected;
    };
    // The order matters because settings carry over: the last case must switch request-error off
    // again, and it relies on the fill=1 of the case before it to get its load.
    const Case cases[] = {
        {"fill=0", {"false", "OnError", "false"}},           // no fill; then the show finds nothing
        {"fill=1,request-error=yes", {"false", "OnError", "false"}},
        {"request-error=no,show-error=1", {"true", "OnLoaded", "false", "OnError"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        journal.clear();
        Watch(c.settings);
        world->RunFor(0.2);
        EXPECT_EQ(journal, c.expected);
        EXPECT_FALSE(network->Screen()->CardShowing());
        EXPECT_FALSE(VextAd::ShowingAd());
        EXPECT_TRUE(Drive::Press(*world, "Canvas/Play"));
    }
}

TEST_F(AdCard, SettingsRefuseBadTextAndKeepTheirValues) {
    ads::HouseAdSettings s;
    // Five bad pairs: a rate above 1, a negative time, a word that is no switch value, an unknown
    // key and a key without a value.
    EXPECT_FALSE(s.Apply("fill=2,latency=-1,early-close=maybe,colour=red,latency"));
    EXPECT_EQ(s.fillRate, 1.0);
    EXPECT_EQ(s.latencySeconds, 0.5f);
    EXPECT_FALSE(s.earlyClose);
    EXPECT_FALSE(s.Apply("fill=0.25,seed=x"));
    EXPECT_EQ(s.fillRate, 0.25) << "good pairs of a bad list are applied";
    // Spaces around keys and values and a trailing comma are accepted.
    EXPECT_TRUE(s.Apply(" latency = 0.75 ,seed=42,"));
    EXPECT_EQ(s.latencySeconds, 0.75f);
    EXPECT_EQ(s.seed, 42u);
}

// Each show hears its own answer once, when its card closes. A flow may ask for the same placement
// again while the rewarded card, already earned, still waits for its Close.
TEST_F(AdCard, ACloseAfterThePlacementLoadedAgainAnswersTheFirstShowAndKeepsTheNewLoad) {
    auto said = [this](const char* who) { return [this, who](bool r) { journal.push_back(std::string(who) + (r ? " true" : " false")); }; };
    ASSERT_TRUE(network->settings.Apply("rewarded-seconds=0.5"));
    VextAd::Rewarded::Request(placement, nullptr);
    world->RunFor(0.21);
    VextAd::Rewarded::Show(placement, said("first"));
    // 0.6 s outlasts the 0.5 s countdown, but the card stays up until Close is pressed.
    world->RunFor(0.6);  // the countdown ends: the first show is paid
    VextAd::Rewarded::Request(placement, said("again"));
    world->RunFor(0.21);
    ASSERT_TRUE(placement.IsReady());
    // Drops the events so far, including the answer to the second request, so that what follows
    // comes from the close alone.
    journal.clear();

    EXPECT_TRUE(Drive::Press(*world, "HouseAds/Card/Close"));
    world->RunFor(0.2);
    EXPECT_EQ(journal, (Journal{"first true", "OnClose"})) << "the first show is answered at its close";
    EXPECT_TRUE(placement.IsReady()) << "the new load is not forgotten";

    journal.clear();
    // No new request comes before this show, so it can open only with the load that survived the
    // first close.
    VextAd::Rewarded::Show(placement, said("second"));
    world->RunFor(0.6);
    EXPECT_TRUE(Drive::Press(*world, "HouseAds/Card/Close"));
    world->RunFor(0.2);
    EXPECT_EQ(journal, (Journal{"OnOpen", "second true", "OnClose"}));
}

// A double tap: the second show is refused, and the first advert's reward still arrives.
TEST_F(AdCard, ASecondShowWhileTheAdvertIsUpLeavesTheFirstShowWhole) {
    auto said = [this](const char* who) { return [this, who](bool r) { journal.push_back(std::string(who) + (r ? " true" : " false")); }; };
    ASSERT_TRUE(network->settings.Apply("rewarded-seconds=0.5"));
    VextAd::Rewarded::Request(placement, nullptr);
    world->RunFor(0.21);
    journal.clear();
    VextAd::Rewarded::Show(placement, said("first"));
    world->Step();
    VextAd::Rewarded::Show(placement, said("tap"));
    // Long enough for the refusal to arrive, yet well inside the 0.5 s countdown of the first
    // advert.
    world->RunFor(0.15);
    EXPECT_EQ(journal, (Journal{"OnOpen", "tap false"}));
    EXPECT_TRUE(VextAd::ShowingAd()) << "the first advert is still up";
    EXPECT_TRUE(network->Screen()->CardShowing());

    // About 0.65 s have now passed since the first show, so its countdown is over, yet its answer
    // still waits for Close.
    world->RunFor(0.5);
    EXPECT_EQ(journal, (Journal{"OnOpen", "tap false"}));
    EXPECT_TRUE(VextAd::ShowingAd()) << "earned, and still on screen";
    EXPECT_TRUE(Drive::Press(*world, "HouseAds/Card/Close"));
    world->RunFor(0.2);
    EXPECT_EQ(journal, (Journal{"OnOpen", "tap false", "first true", "OnClose"}));
    EXPECT_FALSE(VextAd::ShowingAd());
}

TEST_F(AdCard, PartialFillIsRepeatableFromItsSeed) {
    auto draws = [this] {
        network->settings.fillRate = 0.5;
        network->settings.seed = 7;
        // Restarts the random sequence from the seed; without it the second run would carry on
        // where the first stopped.
        network->Reseed();
        std::string seen;
        for (int i = 0; i < 16; ++i) {
            network->RequestInterstitial("z", [&](const std::string&) { seen += '1'; },
                                         [&](const ads::AdError&) { seen += '0'; });
            // Lets each request be answered before the next, which keeps the digits in request
            // order and means no callback is left to write to the local string after the return.
            world->RunFor(0.25);
        }
        return seen;
    };
    const std::string first = draws();
    EXPECT_EQ(draws(), first);
    // Both outcomes must occur among the 16 draws, or two equal strings would prove nothing about
    // the seed.
    EXPECT_NE(first.find('0'), std::string::npos);
    EXPECT_NE(first.find('1'), std::string::npos);
}

}  // namespace
}  // namespace facadia::test
