// What the player is left with between the screens: declines, quick taps, quits, and adverts that
// answer late, close early or fail. Every case goes through the built scene, pressed by path.

#include "game/app/TimeManager.h"
#include "game/meta/ExclamationMarkHandler.h"
#include "game/meta/SpongeMenu.h"
#include "game/meta/WOFHandler.h"
#include "sdk/ads/HouseAdScreen.h"

#include "engine/ui/Text.h"
#include "game/meta/FlowFixture.h"

namespace facadia::test {
namespace {

using Manager::GameState;
using Manager::WOFHandler;

// Drives the reward flows through the on-screen controls and checks what the player ends up
// holding. SetUp leaves an empty purse and a saved record; a test then makes videos fill, fail or
// answer late through the shared network settings, moves time with Run, RunUntil or Away, and
// presses controls by path. Gems are read from three separate places: the app's live count, the
// record loaded back from storage, and the net sum of the analytics events. Comparing them after a
// flow shows a reward that was lost, paid twice or left unsaved. Videos are set up before the
// panel that offers them opens.
class FlowsTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        FinishFetch();
        app->SetGem(0);
        Config::Stats::Save();
        // The reward point of a video comes after half a second, so the tests that run 0.6 seconds
        // before closing the card have earned the reward.
        network->settings.rewardedSeconds = 0.5f;
    }
    /// A video ready for `segment` from now on.
    void Fill(Config::Segment& segment, const char* zone) {
        // The fill rate belongs to the network and not to the segment, so it stays at 1.0 for
        // later requests until a test changes it.
        network->settings.fillRate = 1.0;
        segment.zones = {zone};
    }
    Config::GlobalConfig::Data::Advertisement& Ads() { return Config::GlobalConfig::Advertisement(); }
    /// A level won as the puzzle hands it over: its win panel (or wheel) is up.
    void Won(bool epic, int cells = 26) {
        // The state is set by hand because no puzzle is played here. The default 26 cells come out
        // as the 28 gems the tests count with.
        gm->state = GameState::Win;
        app->LevelCompleted(cells, epic, 0);
        Run(1.1);  // the panel zooms in over a second before its controls are where a finger finds them
    }
    bool CardUp() { return network->Screen()->CardShowing(); }
    /// A level started with the win multiplier's video ready (x `multiplier`).
    void StartWithTheWinVideoReady(int multiplier) {
        Fill(Ads().winMultiplyRewarded, "test_win");
        Ads().winMultiplyRewarded.reward = multiplier;
        // The video is requested before the level is won, and the half second after it gives the
        // network time to answer, so the win panel can offer the video as soon as it opens.
        rewards->PrepareWinAd();
        Run(0.5);
    }
    // The step after the press lets the game act on the closed card. The result says whether the
    // press landed, so callers assert it.
    bool CloseCard() {
        const bool closed = engine::TestInput::Press(*world, "HouseAds/Card/Close");
        world->Step();
        return closed;
    }
    /// The main view is up, with the curtain gone.
    bool OnMainView() {
        // A visible main view is not enough: it is scaled while it zooms, so its scale must be
        // back at exactly 1, with the win panel gone and no transition running.
        return Shown(&view->mainViewObject->gameObject()) && view->mainViewObject->transform().LocalScale().x == 1.0f &&
               !Shown(&view->winObject->gameObject()) && !view->CurrentTransition().IsActive();
    }
    /// Plays from the main view and checks that the level stays in play, the main view away.
    void PlayAndStayInPlay(double seconds) {
        ASSERT_TRUE(RunUntil([&] { return OnMainView(); }, 15.0)) << "the main view comes back";
        ASSERT_TRUE(Press("Canvas/Main/Play"));
        const std::int64_t frames = FramesFor(seconds, step);
        // The state is checked on each frame and not just at the end, so a late timer or callback
        // from the previous panel is caught on the frame where it leaves the level or brings the
        // win panel back.
        for (std::int64_t i = 0; i < frames; ++i) {
            world->Step();
            ASSERT_EQ(app->state, Manager::State::Playing) << "thrown out of the level at frame " << i;
            ASSERT_FALSE(Shown(view->winObject ? &view->winObject->gameObject() : nullptr));
        }
        EXPECT_LT(view->mainViewObject->transform().LocalScale().x, 2.0f * 7.0f);
        EXPECT_FALSE(view->CurrentTransition().IsActive()) << "no curtain over the level";
    }
    /// The record as a restart would find it.
    int SavedGems() {
        // Load refreshes the shared Stats instance, so a test that reads Stats::Instance() after
        // this call sees the stored values too.
        Config::Stats::Load();
        return Config::Stats::Instance().gemCount;
    }
    // Nets the gem events: the amount is the text after the last space, so "source play Win 28"
    // adds 28, and a "sink" event takes its amount off. Other events are passed over.
    int SourcedGems() const {
        int sum = 0;
        for (const std::string& e : analytics->events) {
            if (e.rfind("source ", 0) == 0) sum += std::stoi(e.substr(e.rfind(' ') + 1));
            if (e.rfind("sink ", 0) == 0) sum -= std::stoi(e.substr(e.rfind(' ') + 1));
        }
        return sum;
    }
    // Time passes on the clock alone, with no frames run while the game is paused. The step after
    // the resume lets the return be handled before a test looks for the gift.
    void Away(std::int64_t seconds) {
        world->Pause(true);
        clock.AdvanceSeconds(seconds);
        world->Pause(false);
        world->Step();
    }
};

// --- the offline gift ---

TEST_F(FlowsTest, AGiftWhoseVideoClosesEarlyOrFailsIsStillClaimedPlainly) {
    struct Case {
        const char* what;
        const char* settings;
    };
    for (const Case c : {Case{"closed before its reward", "early-close=on"}, Case{"failed to show", "show-error=on"}}) {
        SCOPED_TRACE(c.what);
        // The settings outlive a case, so both failures are switched off before the next one is
        // switched on.
        ASSERT_TRUE(network->settings.Apply("early-close=off,show-error=off"));
        Fill(Ads().offlineGiftRewarded, "test_offline");
        // Both cases share one game: the first goes from 0 to 60 gems and the second from 60 to
        // 120, so the gain is measured from here.
        const int before = app->Gem();
        Away(600);  // 60 gems
        ASSERT_TRUE(RunUntil([&] { return Shown(gift->offlineGiftClaimButtonAd.Get()); }, 2.0));
        ASSERT_FALSE(Shown(gift->offlineGiftClaimButton.Get())) << "a video is ready: only the video claim";
        // The failure is switched on only after the video claim is on offer, so what fails is a
        // video the player was already promised.
        ASSERT_TRUE(network->settings.Apply(c.settings));
        // One failed video need not bring the plain claim back, so a second try is allowed, and
        // the loop ends as soon as the plain claim shows.
        for (int attempt = 0; attempt < 2; ++attempt) {
            ASSERT_TRUE(Press(gift->gameObject(), "ClaimAd")) << "attempt " << attempt;
            // An early close has a card to shut first, while a failed show goes straight to the
            // notice. Either ends this wait, and the assertion on the notice below covers both.
            RunUntil([&] { return CardUp() || Shown(view->thereIsNoAdText.Get()); }, 2.0);
            if (CardUp()) {
                ASSERT_TRUE(CloseCard());
            }
            ASSERT_TRUE(RunUntil([&] { return Shown(view->thereIsNoAdText.Get()); }, 2.0)) << "the no-video notice";
            ASSERT_TRUE(Press("Canvas/RewardedVideoLoading/Window/Cancel"));
            if (Shown(gift->offlineGiftClaimButton.Get())) break;
        }
        ASSERT_TRUE(Press(gift->gameObject(), "Claim")) << "the plain claim is there to press";
        Run(4.0);
        EXPECT_FALSE(Shown(&gift->gameObject()));
        EXPECT_EQ(app->Gem(), before + 60);
        EXPECT_EQ(SavedGems(), app->Gem());
    }
}

TEST_F(FlowsTest, ACountInCreditsExactlyTheGiftAndTheRecordHasItTheMomentItIsClaimed) {
    Away(1210);  // 121 gems: counted in steps of 4, the last step takes one
    ASSERT_TRUE(Shown(&gift->gameObject()));
    ASSERT_TRUE(Press(gift->gameObject(), "Claim"));
    // Read before any more time is run: the record already holds the whole gift while the live
    // count is still 0. The counter then needs 30 steps of 4 for 120 gems and a last step of 1; a
    // full last step would end at 124.
    EXPECT_EQ(SavedGems(), 121) << "a kill now keeps the claim";
    EXPECT_EQ(app->Gem(), 0) << "the counter counts it in";
    Run(4.0);
    EXPECT_EQ(app->Gem(), 121);
    EXPECT_EQ(SavedGems(), 121);
    EXPECT_EQ(SourcedGems(), 121);
}

TEST_F(FlowsTest, AReturnIsMeasuredFromItsOwnLeaveNeverFromAnOlderOne) {
    Away(600);
    ASSERT_TRUE(Press(gift->gameObject(), "Claim"));
    Run(3.0);
    ASSERT_EQ(app->Gem(), 60);
    EXPECT_FALSE(App::TimeManager::HasTimeStone(Manager::ApplicationManager::kLeaveStone)) << "used once";
    // A return that no leave was written for (the game went away under an advert, or was
    // closed on the win panel) finds no stone to measure from.
    clock.AdvanceSeconds(10);
    // Resumes without a pause before it, so no new leave is written. Had the first stone been
    // kept, this return would measure at least 610 seconds from it and offer another gift.
    world->Pause(false);
    world->Step();
    EXPECT_FALSE(Shown(&gift->gameObject())) << "ten seconds away are no gift";
    Run(3.0);
    EXPECT_EQ(app->Gem(), 60);
}

// --- the win panel and the wheel ---

TEST_F(FlowsTest, AWinPaidByAVideoBeforeTheDeclineShowsHasNoSecondClaimAndTheNextLevelStaysInPlay) {
    StartWithTheWinVideoReady(3);
    Won(false);  // 28 gems
    ASSERT_TRUE(Shown(&view->winAdButton->gameObject()));
    ASSERT_TRUE(Press("Canvas/Win/Reward/ClaimAd"));
    ASSERT_TRUE(RunUntil([&] { return CardUp(); }, 2.0));
    Run(0.6);
    ASSERT_TRUE(CloseCard());
    // The decline control's delay (5 s) ends after the claim.
    const std::int64_t frames = FramesFor(Ads().noThanksDelayTime + 1.0, step);
    // Watches for one second past the decline's delay, or until the main view is back, because the
    // delay began with the win panel and can run out while the claim is still being paid.
    for (std::int64_t i = 0; i < frames && !OnMainView(); ++i) {
        world->Step();
        ASSERT_FALSE(Shown(&view->noThanksButton->gameObject())) << "the decline control came back at frame " << i;
    }
    PlayAndStayInPlay(4.0);
    // Three times 28. If the plain reward were paid on top of the video's, both sums would be 112.
    EXPECT_EQ(SavedGems(), 84);
    EXPECT_EQ(SourcedGems(), 84);
}

TEST_F(FlowsTest, AVideosRewardIsPresentedOnlyOnceItsCardHasClosed) {
    StartWithTheWinVideoReady(2);
    Won(false);  // 28 gems
    ASSERT_TRUE(Press("Canvas/Win/Reward/ClaimAd"));
    ASSERT_TRUE(RunUntil([&] { return CardUp(); }, 2.0));
    // 8.5 seconds in all, far beyond the reward point, so the reward is already earned and only
    // the open card can be holding the count-up back.
    Run(network->settings.rewardedSeconds + 8.0);  // watched to the end, and left up long after
    EXPECT_TRUE(CardUp());
    EXPECT_EQ(view->levelReward->text, "28") << "nothing counts up behind the card";
    EXPECT_FALSE(view->CurrentTransition().IsActive()) << "no curtain behind the card";
    EXPECT_TRUE(Shown(&view->winObject->gameObject()));
    ASSERT_TRUE(CloseCard());
    Run(1.0);
    EXPECT_NE(view->levelReward->text, "28") << "the count-up plays to the player";
    EXPECT_TRUE(Shown(&view->winObject->gameObject()));
    ASSERT_TRUE(RunUntil([&] { return OnMainView(); }, 15.0));
    EXPECT_EQ(app->Gem(), 56);
}

TEST_F(FlowsTest, APauseOnTheWinPanelKeepsTheLevelAndItsRewardAndAClaimAfterwardsPaysOnce) {
    StartWithTheWinVideoReady(3);
    // Taken before the win, since completing the level moves the stored level on by one.
    const int level = Config::Stats::Instance().currentLevel;
    Won(false);  // 28 gems
    world->Pause(true);
    EXPECT_EQ(SavedGems(), 28) << "a phone may end the paused game";
    // SavedGems has just loaded the record, so this checks the level that was stored and not one
    // held only in memory.
    EXPECT_EQ(Config::Stats::Instance().currentLevel, level + 1);
    world->Pause(false);
    world->Step();
    ASSERT_TRUE(Press("Canvas/Win/Reward/ClaimAd"));
    ASSERT_TRUE(RunUntil([&] { return CardUp(); }, 2.0));
    Run(0.6);
    ASSERT_TRUE(CloseCard());
    ASSERT_TRUE(RunUntil([&] { return OnMainView(); }, 15.0));
    EXPECT_EQ(app->Gem(), 84) << "the video's three times, not three times plus the banked reward";
    EXPECT_EQ(SavedGems(), 84);
    EXPECT_EQ(SourcedGems(), 84);
}

TEST_F(FlowsTest, DecliningTheWheelLeavesTheNextLevelInPlayAndTheNextWheelOffersItsDeclineAgain) {
    // With no steps to travel, the slot drawn at the start is the prize, so SelectedReward can be
    // read straight after the press on Spin.
    Config::GlobalConfig::WOF().totalSteps = 0;
    struct Case {
        const char* what;
        bool videoReady;
    };
    for (const Case c : {Case{"no video for a second spin", false}, Case{"declined from the spin-again offer", true}}) {
        SCOPED_TRACE(c.what);
        Ads().spinAgainRewarded.zones = {"test_spin"};
        // The zone is set in both cases, so the fill rate alone decides whether a second spin can
        // be offered.
        network->settings.fillRate = c.videoReady ? 1.0 : 0.0;
        // Slot 3 is not a gem slot and leads back to the main view without a decline, so such a
        // draw is played out and the next seed tried. The limit keeps the search finite.
        for (std::uint32_t seed = 1;; ++seed) {
            ASSERT_LT(seed, 40u) << "no seed started on a gem slot";
            Won(true);
            WOFHandler* wheel = view->wof.Get();
            ASSERT_TRUE(Shown(&wheel->noThanks->gameObject())) << "the wheel can be left without a spin";
            // Seeded after the panel is up and right before the spin, so draws made while the
            // panel opens cannot shift the result.
            Manager::Utility::Seed(seed);
            ASSERT_TRUE(Press(wheel->gameObject(), "Spin"));
            // Whether this tap lands is not checked; what counts is that it starts no transition.
            Press(wheel->gameObject(), "NoThanks");
            EXPECT_FALSE(view->CurrentTransition().IsActive()) << "nothing is usable while the prize is decided";
            if (wheel->SelectedReward() == 3) {
                ASSERT_TRUE(RunUntil([&] { return OnMainView(); }, 10.0));
                continue;
            }
            Run(1.0);
            Press(wheel->gameObject(), "NoThanks");
            EXPECT_FALSE(view->CurrentTransition().IsActive()) << "the spin-again video is still being decided";
            // Without a video there is nothing to decline: the wheel leaves by itself, and
            // PlayAndStayInPlay waits for the main view.
            if (c.videoReady) {
                ASSERT_TRUE(RunUntil([&] { return Shown(&wheel->spinAgainBtn->gameObject()); }, 6.0));
                ASSERT_TRUE(RunUntil([&] { return Shown(&wheel->noThanks->gameObject()); }, 6.0));
                ASSERT_TRUE(Press(wheel->gameObject(), "NoThanks"));
                Press(wheel->gameObject(), "NoThanks");  // a second tap leaves nothing more
            }
            PlayAndStayInPlay(7.0);
            break;
        }
        gm->state = GameState::NotPlaying;
    }
    // The amount depends on which seeds were used, so the record is compared with the events and
    // not with a fixed number.
    EXPECT_EQ(SavedGems(), SourcedGems());
}

TEST_F(FlowsTest, LeavingTheWheelWithoutASpinPaysThePlainRewardWithItsEvent) {
    Won(true);  // 28 gems
    ASSERT_TRUE(Press(view->wof->gameObject(), "NoThanks"));
    ASSERT_TRUE(RunUntil([&] { return OnMainView(); }, 10.0));
    EXPECT_EQ(app->Gem(), 28);
    EXPECT_EQ(SavedGems(), 28);
    EXPECT_TRUE(Sent("source play Win 28"));
}

TEST_F(FlowsTest, ASecondSpinAfterAPrizeOfOneHundredAndFiftyPaysExactlyBothPrizes) {
    Fill(Ads().spinAgainRewarded, "test_spin");
    Config::GlobalConfig::WOF().totalSteps = 0;  // the start slot drawn is the prize
    std::uint32_t seed = 1;
    // Looks for a seed whose first draw is 2, the slot worth 150. The search uses that draw up, so
    // the same seed is set again just before the spin.
    for (Manager::Utility::Seed(seed); Manager::Utility::Random(0, 4) != 2; Manager::Utility::Seed(++seed)) {}
    Won(true);
    WOFHandler* wheel = view->wof.Get();
    Manager::Utility::Seed(seed);
    ASSERT_TRUE(Press(wheel->gameObject(), "Spin"));
    ASSERT_EQ(wheel->SelectedReward(), 2);
    ASSERT_TRUE(RunUntil([&] { return Shown(&wheel->spinAgainBtn->gameObject()); }, 6.0));
    ASSERT_TRUE(Press(wheel->gameObject(), "SpinAgain"));
    ASSERT_TRUE(WatchVideo());
    ASSERT_TRUE(RunUntil([&] { return wheel->Left(); }, 20.0));
    // Read once the wheel has been left; before the second spin the selection is still the first
    // prize.
    const int second = WOFHandler::Prize(wheel->SelectedReward());
    ASSERT_TRUE(RunUntil([&] { return OnMainView(); }, 20.0));
    EXPECT_EQ(app->Gem(), 150 + second);
    EXPECT_EQ(SavedGems(), app->Gem());
    EXPECT_EQ(SourcedGems(), app->Gem());
}

// --- videos waited for ---

TEST_F(FlowsTest, CancellingAndAskingAgainWhileTheFirstAnswerIsLatePlaysOneVideo) {
    Fill(Ads().getGemRewarded, "test_shop");
    // The answer comes a second after the longest wait the game allows, so the first request is
    // still open when the player cancels and asks again.
    network->settings.latencySeconds = Config::GlobalConfig::rewardedVideoMaxWaitingTime + 1.0f;
    app->SetGem(0);
    ASSERT_TRUE(Press("Canvas/Main/Shop"));
    // With no gems the purchase cannot be paid for, which is what brings up the offer to watch a
    // video.
    Config::Stats::Instance().gemCount = 0;
    ASSERT_TRUE(Press("Canvas/SpongeMenu/Page1/Buy"));
    ASSERT_TRUE(Press("Canvas/SpongeMenu/WatchAdPopup/Watch"));
    ASSERT_TRUE(RunUntil([&] { return view->rewardedVideoRequestCancellationButton->interactable; }, 6.0));
    ASSERT_TRUE(Press("Canvas/RewardedVideoLoading/Window/Cancel"));
    ASSERT_TRUE(Press("Canvas/SpongeMenu/WatchAdPopup/Watch"));
    int cards = 0;
    // Keeps watching after the first card is closed, so a second video from the other request
    // would be counted as well.
    for (std::int64_t i = 0, n = FramesFor(20.0, step); i < n; ++i) {
        world->Step();
        if (CardUp() && network->settings.rewardedSeconds < 1.0f) {
            ++cards;
            Run(0.6);
            ASSERT_TRUE(CloseCard());
        }
    }
    EXPECT_EQ(cards, 1);
    EXPECT_EQ(app->Gem(), Ads().getGemRewarded.reward);
}

// --- the attention mark and the small things ---

TEST_F(FlowsTest, TheShopsMarkShowsWhenTheGemsPayForTheNextSpongeAndGoesWithThePurchase) {
    const Manager::ViewManager& v = *view;
    auto marked = [&v] { return v.exclamationMarkOverToolsButton->enabled; };
    app->SetGem(Manager::SpongeMenu::CalculateUnlockPrice());
    Manager::ExclamationMarkHandler::CheckForExclamationMark();
    EXPECT_TRUE(marked()) << "the gems equal the price";
    ASSERT_TRUE(Press("Canvas/Main/Shop"));
    ASSERT_TRUE(Press("Canvas/SpongeMenu/Page1/Buy"));
    EXPECT_EQ(app->Gem(), 0);
    // No check is called by hand here, so the purchase itself has to refresh the mark.
    EXPECT_FALSE(marked()) << "nothing left to pay with";

    for (const std::string& id : Manager::SpongeMenu::LockedBuyableSponges()) Config::Stats::UnlockSponge(id);
    // Far more gems than a price needs, so only the lack of a sponge to buy can keep the mark
    // away.
    app->SetGem(100000);
    Manager::ExclamationMarkHandler::CheckForExclamationMark();
    EXPECT_FALSE(marked()) << "every buyable sponge is owned";
}

TEST_F(FlowsTest, TheMainScreenTakesNoPressOnceALevelHasStarted) {
    ASSERT_TRUE(Press("Canvas/Main/Play"));
    ASSERT_EQ(app->state, Manager::State::Playing);
    for (const char* path : {"Canvas/Main/Play", "Canvas/Main/Shop", "Canvas/Main/Map", "Canvas/Main/Settings"})
        EXPECT_FALSE(Press(path)) << path << " while it zooms away";
    EXPECT_FALSE(Shown(&view->spongeMenu->gameObject()));
    EXPECT_EQ(app->state, Manager::State::Playing);
}

TEST_F(FlowsTest, TheBackKeyAfterAQuitCancelledFromTheSettingsClosesTheSettings) {
    ASSERT_TRUE(Press("Canvas/Main/Settings"));
    ASSERT_TRUE(Press("Canvas/Settings/Window/Quit"));
    ASSERT_TRUE(Press("Canvas/EscapeWarning/Window/Cancel"));
    // The settings are still open under the cancelled warning, so the first back key has to close
    // them and the second one has to reach the main view.
    Back();
    EXPECT_FALSE(Shown(view->EscapeWarning.Get())) << "no quit warning over the settings";
    EXPECT_FALSE(Shown(view->setting.Get()));
    Back();
    EXPECT_TRUE(Shown(view->EscapeWarning.Get())) << "then, from the main view, the quit warning";
}

}  // namespace
}  // namespace facadia::test
