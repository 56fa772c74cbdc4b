/*
 * Checks how the ad facade turns a network's reports about a show into one answer for the caller,
 * the matching hooks and the ShowingAd flag. The usual path is the fixture's Load, a show with
 * Result(), some frames and often a press on the card's close button, then a comparison of the
 * whole journal, so an extra or reordered entry fails as well. Two tests put in a scripted network
 * instead, to report callbacks in an order they choose. The banner tests need no Load, since a
 * banner's Show makes its own request.
 */
#include "AdFixture.h"

#include "game/app/ViewManager.h"

#include "engine/drive/TestInput.h"
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace facadia::test {
namespace {

using Drive = engine::TestInput;
using Request = void (*)(VextAd::Segment&, VextAd::ResultCallback);
constexpr const char* kClose = "HouseAds/Card/Close";

// One row per kind of full-screen advert. The flag tells whether a cancelled rewarded request also
// stops this kind's show, and the last field is the journal entry expected when the card is closed
// before its countdown ends.
struct Kind {
    const char* name;
    Request request;
    Request show;
    bool blockedByCancelFlag;
    const char* resultOnClose;
};
// Only Rewarded answers false to an early close, and only Interstitial ignores the cancel flag.
// Three tests loop over this table, so a new row is covered by all of them.
const Kind kKinds[] = {
    {"Rewarded", &VextAd::Rewarded::Request, &VextAd::Rewarded::Show, true, "false"},
    {"Interstitial", &VextAd::Interstitial::Request, &VextAd::Interstitial::Show, false, "true"},
    {"SidePainterAd", &VextAd::SidePainterAd::Request, &VextAd::SidePainterAd::Show, true, "true"},
    {"ExtraMovementsAd", &VextAd::ExtraMovementsAd::Request, &VextAd::ExtraMovementsAd::Show, true, "true"},
};

// A network that hands a show's callbacks to the test, to report in any order.
class ScriptedNetwork final : public ads::AdNetwork {
public:
    std::string Name() const override { return "Scripted"; }
    // Answers inside the call, so a placement is ready without running a frame.
    void RequestRewardedVideo(const std::string& zone, ads::ZoneCallback ok, ads::ErrorCallback) override { ok(zone); }
    void RequestInterstitial(const std::string& zone, ads::ZoneCallback ok, ads::ErrorCallback) override { ok(zone); }
    // Reports nothing by itself. A second show overwrites the stored zone and callbacks, so a test
    // must finish with one show before it starts the next.
    void Show(const std::string& zone, ads::ShowCallbacks c) override {
        shown = zone;
        show = std::move(c);
    }
    void ShowBanner(const std::string&, int, int, int, ads::ZoneCallback, ads::ErrorCallback) override {}
    void DisplayBanner() override {}
    void HideBanner() override {}
    std::string shown;
    ads::ShowCallbacks show;
};

class VextAdShow : public AdFixture {};

// A card closed before the countdown ends: rewarded reports false, the interstitial kinds true.
TEST_F(VextAdShow, CloseBeforeTheEndReportsByKindOnceAndReturnsThePlacementToNothingLoaded) {
    network->settings.earlyClose = true;
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        Load(kind.request);
        kind.show(placement, Result());
        // The flag is up as soon as Show returns, while OnOpen arrives only with the next frame.
        EXPECT_TRUE(VextAd::ShowingAd());
        world->Step();
        EXPECT_EQ(journal, Journal{"OnOpen"});
        EXPECT_TRUE(Drive::Press(*world, kClose));
        world->RunFor(1.0);  // past the countdown: no reward comes after the close
        EXPECT_EQ(journal, (Journal{"OnOpen", kind.resultOnClose, "OnClose"}));
        EXPECT_FALSE(VextAd::ShowingAd());
        EXPECT_FALSE(placement.IsReady());
    }
}

TEST_F(VextAdShow, RewardedWatchedToTheEndReportsTrueOnceWhenItsCardIsClosed) {
    Load(&VextAd::Rewarded::Request);
    VextAd::Rewarded::Show(placement, Result());
    // Runs 0.51 s against a countdown of 0.5 s, so the reward is earned while the card is still
    // waiting to be closed.
    world->RunFor(network->settings.rewardedSeconds + 0.01);
    EXPECT_EQ(journal, (Journal{"OnOpen"})) << "earned, but the card is still up";
    EXPECT_TRUE(VextAd::ShowingAd());
    EXPECT_TRUE(Drive::Press(*world, kClose));
    world->RunFrames(5);
    EXPECT_EQ(journal, (Journal{"OnOpen", "true", "OnClose"}));
    EXPECT_FALSE(VextAd::ShowingAd());
}

TEST_F(VextAdShow, FirstSettlingCallbackWinsWhateverTheOrder) {
    struct Case {
        const char* what;
        std::function<void(ads::ShowCallbacks&, const std::string&)> report;
        Journal expected;
    };
    // The first callback decides the answer and the second must not add another: a reward after a
    // close is dropped, and a close after an error does not fire OnClose. No OnOpen is expected
    // because the script never reports an opening.
    const Case cases[] = {
        {"reward then close",
         [](ads::ShowCallbacks& c, const std::string& z) { c.rewarded(z), c.closed(z); },
         {"true", "OnClose"}},
        {"close then reward",
         [](ads::ShowCallbacks& c, const std::string& z) { c.closed(z), c.rewarded(z); },
         {"false", "OnClose"}},
        {"error then close",
         [](ads::ShowCallbacks& c, const std::string& z) { c.error({z, "boom"}), c.closed(z); },
         {"false", "OnError"}},
    };
    auto owned = std::make_unique<ScriptedNetwork>();
    ScriptedNetwork& scripted = *owned;
    // The house network is out of play from here, so the test requests directly and does not use
    // Load, which waits for that network's latency.
    VextAd::SetNetwork(std::move(owned));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VextAd::Rewarded::Request(placement, nullptr);
        journal.clear();
        VextAd::Rewarded::Show(placement, Result());
        ASSERT_EQ(scripted.shown, "zoneA");
        c.report(scripted.show, scripted.shown);
        EXPECT_EQ(journal, c.expected);
        EXPECT_FALSE(VextAd::ShowingAd());
        // A request moves the index on; without the reset the next round would ask for zoneB and
        // fail the check for zoneA.
        placement.ZoneIndex = 0;
    }
}

// A newly applied configuration replaces the placement while its advert is up: the caller still
// hears once, and neither the new placement nor a hook is touched.
TEST_F(VextAdShow, ACallerHearsItsShowEvenWhenThePlacementWasReplacedMeanwhile) {
    auto owned = std::make_unique<ScriptedNetwork>();
    ScriptedNetwork& scripted = *owned;
    VextAd::SetNetwork(std::move(owned));
    VextAd::Rewarded::Request(placement, nullptr);
    journal.clear();
    VextAd::Rewarded::Show(placement, Result());
    Config::Segment fresh;
    fresh.zones = {"other"};
    fresh.ResponseZone = "other";
    // Assigns into the same object the show was given, so its address stays the same and only its
    // contents change. The callbacks below still carry zoneA, which no longer matches the
    // placement's "other".
    placement = fresh;
    scripted.show.rewarded(scripted.shown);
    scripted.show.closed(scripted.shown);
    EXPECT_EQ(journal, Journal{"true"});
    EXPECT_EQ(placement.ResponseZone, "other");
    EXPECT_FALSE(VextAd::ShowingAd());
}

TEST_F(VextAdShow, CancelFlagSilencesTheAidShowsButNotTheInterstitial) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        Load(kind.request);
        Manager::RewardHandler::rewardedVideoRequestCancelled = true;
        kind.show(placement, Result());
        // Shorter than either countdown (0.3 s and 0.5 s), so a card that was allowed to open is
        // still up. The blocked kinds get no answer at all, not even false.
        world->RunFor(0.2);
        EXPECT_EQ(Screen()->CardShowing(), !kind.blockedByCancelFlag);
        EXPECT_EQ(VextAd::ShowingAd(), !kind.blockedByCancelFlag);
        EXPECT_EQ(journal, kind.blockedByCancelFlag ? Journal{} : Journal{"OnOpen"});
        // The flag is static and would otherwise block the Load or show of the next round.
        Manager::RewardHandler::rewardedVideoRequestCancelled = false;
        if (Screen()->CardShowing()) {
            world->RunFor(1.0);
            Drive::Press(*world, kClose);
        }
        // A blocked show leaves its advert loaded, so the placement is emptied by hand before the
        // next kind loads.
        placement.ResponseZone.clear();
    }
}

// Mended: a show that finds nothing loaded shows nothing, so nothing would ever lower the flag.
TEST_F(VextAdShow, NothingLoadedAnswersFalseAfterADeferralAndLeavesShowingAdAsItWas) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        journal.clear();
        engine::LogCapture log;
        kind.show(placement, Result());
        EXPECT_FALSE(VextAd::ShowingAd());
        // The count must match exactly, so an answer given inside the call or a frame early fails
        // too. If no answer came, FramesUntil would stop at its limit and the comparison would
        // fail instead of hanging.
        EXPECT_EQ(FramesUntil([&] { return !journal.empty(); }), FramesFor(VextAd::AdMono::kDelaySeconds));
        EXPECT_EQ(journal, Journal{"false"}) << "no hook";
        EXPECT_FALSE(VextAd::ShowingAd());
        EXPECT_TRUE(log.Contains("VextAd.ShowAd: "));
        EXPECT_FALSE(Screen()->CardShowing());
    }

    // While another advert is on screen the flag stays raised.
    Config::Segment other;
    other.zones = {"zoneC"};
    VextAd::Interstitial::Request(other, nullptr);
    world->RunFor(0.3);
    VextAd::Interstitial::Show(other, nullptr);
    // The placement has nothing loaded, so this show fails while the card for zoneC is up. It must
    // not lower the flag that the other show raised.
    VextAd::Interstitial::Show(placement, Result());
    world->RunFor(0.1);
    EXPECT_TRUE(VextAd::ShowingAd());
}

TEST_F(VextAdShow, NetworkShowErrorReportsFalseAndFiresOnError) {
    Load(&VextAd::Rewarded::Request);
    // Set only after Load, so the request succeeds and just the show fails. The caller hears false
    // before the OnError hook runs.
    network->settings.showError = true;
    engine::LogCapture log;
    VextAd::Rewarded::Show(placement, Result());
    world->RunFrames(2);
    EXPECT_EQ(journal, (Journal{"false", "OnError"}));
    EXPECT_FALSE(VextAd::ShowingAd());
    EXPECT_FALSE(placement.IsReady());
    EXPECT_TRUE(log.Contains("HouseAds: advert show error: show failed"));
}

TEST_F(VextAdShow, ShowHidesTheRewardedVideoLoadingPanel) {
    // The fixture's game stops at the ad facade, so the test supplies its own ViewManager and
    // panel. The panel is checked without running a frame, so it has to be hidden within Show
    // itself.
    engine::GameObject& manager = world->GetScene().CreateObject("ViewManager");
    auto& views = manager.AddComponent<Manager::ViewManager>();
    engine::GameObject& panel = world->GetScene().CreateObject("RewardedVideoLoading");
    views.rewardedVideoLoadingPanel = &panel;
    Load(&VextAd::Rewarded::Request);
    VextAd::Rewarded::Show(placement, nullptr);
    EXPECT_FALSE(panel.ActiveSelf());
}

// The banner reads as an advert, not a bar with a word: the app's icon, its name, a line about it
// and a call to action, on the strip.
TEST_F(VextAdShow, TheBannerShowsTheAppsIconItsNameALineAndACallToAction) {
    VextAd::Banner::Show(placement);
    world->RunFor(0.3);
    const engine::Scene& scene = world->GetScene();
    const auto text = [&](const char* path) {
        const engine::GameObject* label = scene.Find(path);
        // A label that is missing or hidden, itself or through a parent, reads as "(none)", so the
        // comparison fails with a clear text and no null is followed.
        return label && label->ActiveInHierarchy() ? label->GetComponent<engine::Text>()->text : std::string("(none)");
    };
    const engine::GameObject* icon = scene.Find("HouseAds/Banner/Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->ActiveInHierarchy());
    EXPECT_NE(icon->GetComponent<engine::Image>()->sprite, nullptr) << "the icon has its picture";
    EXPECT_EQ(text("HouseAds/Banner/Label"), engine::Application::ProductName());
    EXPECT_EQ(text("HouseAds/Banner/Tagline"), ads::HouseAdScreen::kTagline);
    EXPECT_EQ(text("HouseAds/Banner/Action/Label"), "PLAY");
    EXPECT_EQ(text("HouseAds/Banner/AdTag/Label"), "Ad");
}

TEST_F(VextAdShow, BannerStripFollowsShowAndZonelessShowHidesIt) {
    VextAd::Banner::Show(placement);
    world->RunFor(0.3);
    EXPECT_EQ(journal, (Journal{"OnLoaded", "OnOpen"}));
    engine::GameObject* strip = world->GetScene().Find("HouseAds/Banner");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->ActiveSelf());

    Config::Segment zoneless;
    // A segment without zones takes down the strip that is already up, within the call.
    VextAd::Banner::Show(zoneless);
    EXPECT_FALSE(strip->ActiveSelf());

    // The first Show moved the index from 0 to 1. It must still be 1 after the veto, which shows
    // that the hook is asked before a zone is taken.
    VextAd::OnPreRequest = [](VextAd::Segment&) { return false; };
    VextAd::Banner::Show(placement);
    world->RunFor(0.3);
    EXPECT_FALSE(strip->ActiveSelf());
    EXPECT_EQ(placement.ZoneIndex, 1) << "a vetoed banner reads no zone";

    VextAd::OnPreRequest = [](VextAd::Segment&) { return true; };
    // With the veto lifted and a fill rate of zero the request goes out but finds no advert, so
    // OnError is the only entry and the strip stays down.
    network->settings.fillRate = 0.0;
    journal.clear();
    VextAd::Banner::Show(placement);
    world->RunFor(0.3);
    EXPECT_EQ(journal, Journal{"OnError"});
    EXPECT_FALSE(strip->ActiveSelf());
}

}  // namespace
}  // namespace facadia::test
