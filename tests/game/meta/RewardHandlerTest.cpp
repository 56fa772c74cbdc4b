// The gem count-in and the rewarded-video flows, through the built scene and the house-ad card.

#include "game/meta/ExclamationMarkHandler.h"

#include "engine/ui/Text.h"
#include "game/meta/FlowFixture.h"

namespace facadia::test {
namespace {

// Follows gems from a claim or a watched video to the counter on screen. A claim writes the record
// first, and the counter then catches up over many frames, so the tests compare the app's total,
// the saved record and the analytics events at chosen moments. The base set-up and the finished
// fetch must come before the total is set to zero, which gives the tests a known start. Videos
// come from a test network whose fill, length and delay are set per test.
class RewardHandlerTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        FinishFetch();
        app->SetGem(0);
    }
    /// Runs the count-in to its end, keeping each change of the total.
    std::vector<int> CountIn(double seconds = 8.0) {
        // Holds one entry per frame in which the total moved, as the difference from the frame
        // before, so two changes within one frame would come out as one.
        std::vector<int> steps;
        int last = app->Gem();
        // Runs the whole time even when the count is over, so a late extra change is caught too.
        for (std::int64_t i = 0, n = FramesFor(seconds, step); i < n; ++i) {
            world->Step();
            if (app->Gem() != last) steps.push_back(app->Gem() - last);
            last = app->Gem();
        }
        return steps;
    }
    /// A rewarded video ready for the placement.
    void Fill(Config::Segment& segment) {
        // Called only by tests that want a video; without it the shop request further down ends in
        // the no-video notice.
        network->settings.fillRate = 1.0;
        network->settings.rewardedSeconds = 0.5f;
        segment.zones = {"test_rewarded"};
    }
    Config::GlobalConfig::Data::Advertisement& Ads() { return Config::GlobalConfig::Advertisement(); }
};

TEST_F(RewardHandlerTest, TheCounterCountsInStepsThatGrowWithTheAmountAndEndsExactlyOnIt) {
    struct Case {
        int amount, step;
    };
    // 61 and 121 are not whole numbers of their steps: the last step takes only what is left.
    for (const Case c : {Case{1, 1}, Case{59, 1}, Case{60, 2}, Case{61, 2}, Case{119, 2}, Case{120, 4}, Case{121, 4},
                         Case{299, 4}, Case{300, 6}}) {
        SCOPED_TRACE(testing::Message() << "amount " << c.amount);
        // The total is carried from case to case, so each one is measured from where it starts.
        const int before = app->Gem();
        app->CreditUnshown(c.amount);
        rewards->StartRoutine(rewards->AddGem(false, 0, c.amount, {}));
        // The longest case is 299 in fours: 74 full steps and a last one of 3, so 75 changes must
        // fit into these three seconds.
        const std::vector<int> steps = CountIn(3.0);
        ASSERT_FALSE(steps.empty());
        // The last step is left out because it may be smaller: 61 gives thirty steps of 2 and then
        // 1, 121 gives thirty of 4 and then 1. For an amount of 1 nothing is left to compare here,
        // and the two checks below judge it.
        EXPECT_TRUE(std::all_of(steps.begin(), steps.end() - 1, [&](int s) { return s == c.step; }));
        EXPECT_LE(steps.back(), c.step);
        EXPECT_EQ(app->Gem(), before + c.amount) << "never past the amount";
        EXPECT_EQ(Config::Stats::Instance().gemCount, app->Gem());
    }
}

TEST_F(RewardHandlerTest, AClaimIsSavedTheMomentItIsMadeAndTheCounterCatchesUpWithIt) {
    for (const int reward : {61, 121}) {
        SCOPED_TRACE(testing::Message() << "reward " << reward);
        const int before = app->Gem();
        rewards->PrepareWinReward(reward);
        rewards->ClaimWinReward(false);
        // Reads the record back from storage, so the next check sees what was written and not just
        // what memory held.
        Config::Stats::Load();
        EXPECT_EQ(Config::Stats::Instance().gemCount, before + reward) << "saved at the claim, before any count";
        EXPECT_EQ(app->Gem(), before) << "the counter has not counted yet";
        CountIn(2.5);
        EXPECT_EQ(app->Gem(), before + reward) << "counted in exactly";
        Run(2.0);  // the claim's transition reaches the main view
        // Checked again because reaching the main view must not count the same reward a second
        // time.
        EXPECT_EQ(app->Gem(), before + reward);
        EXPECT_EQ(Config::Stats::Instance().gemCount, app->Gem());
    }
}

TEST_F(RewardHandlerTest, AZeroRewardEndsAfterItsWaitStillSavingAndCheckingTheMark) {
    rewards->PrepareWinReward(0);
    Config::Stats::Instance().gemCount = 0;
    rewards->ClaimWinReward(false);
    EXPECT_TRUE(CountIn(3.0).empty());
    // Loaded again so that the zero comes from the saved record and not from the line that set it
    // above.
    Config::Stats::Load();
    EXPECT_EQ(Config::Stats::Instance().gemCount, 0);
}

TEST_F(RewardHandlerTest, FortyWithAMultiplierOfThreeCountsTheLabelUpInStepsOfTwo) {
    // Set before the claim: 40 times 3 makes the 120 expected in the label, the total and the
    // event.
    Ads().winMultiplyRewarded.reward = 3;
    rewards->PrepareWinReward(40);
    rewards->ClaimWinReward(true);
    const std::vector<std::string> labels = LabelsOver(view->levelReward, 8.0);
    // Each frame shows the next step; the last step's 119 is replaced by the total in its frame.
    const std::vector<std::string> expected = Counted(39, 117, 2, 120);
    ASSERT_GE(labels.size(), expected.size()) << testing::PrintToString(labels);
    // Only the tail is compared, since the label may show other text before the count begins. The
    // size check above keeps the start of the tail inside the list.
    EXPECT_EQ(std::vector<std::string>(labels.end() - static_cast<long>(expected.size()), labels.end()), expected);
    EXPECT_EQ(app->Gem(), 120);
    EXPECT_TRUE(Sent("source play Win 120"));
    EXPECT_TRUE(Sent("Rewarded.RewardReceived MultiplyWinReward"));
}

TEST_F(RewardHandlerTest, AMultiplierOfZeroGrantsNothing) {
    Ads().winMultiplyRewarded.reward = 0;
    rewards->PrepareWinReward(40);
    rewards->ClaimWinReward(true);
    CountIn();
    EXPECT_EQ(app->Gem(), 0);
    // The claim is still reported, with an amount of 40 times 0.
    EXPECT_TRUE(Sent("source play Win 0"));
}

TEST_F(RewardHandlerTest, TheMultiplyVideoPaysTheMultipliedRewardThroughTheAdCard) {
    Fill(Ads().winMultiplyRewarded);
    Ads().winMultiplyRewarded.reward = 2;
    rewards->PrepareWinReward(30);
    rewards->ShowMultiplyWinAd();
    ASSERT_TRUE(WatchVideo());
    Run(8.0);
    EXPECT_EQ(app->Gem(), 60);
    EXPECT_TRUE(Sent("Rewarded.Show MultiplyWinReward"));
}

TEST_F(RewardHandlerTest, ALateAnswerAfterCancelPlaysNothing) {
    Fill(Ads().winMultiplyRewarded);
    // The answer takes a second, so the cancel after 0.3 seconds comes first, and the three
    // seconds run afterwards leave time for the late answer to arrive.
    network->settings.latencySeconds = 1.0f;
    rewards->PrepareWinReward(30);
    rewards->ShowMultiplyWinAd();
    EXPECT_TRUE(Shown(view->rewardedVideoLoadingPanel.Get()));
    Run(0.3);
    rewards->CancelRewardedVideoRequest();
    EXPECT_FALSE(Shown(view->rewardedVideoLoadingPanel.Get()));
    Run(3.0);
    EXPECT_FALSE(VextAd::ShowingAd()) << "the video loaded after the cancel is not shown";
    EXPECT_FALSE(Shown(world->GetScene().Find("HouseAds/Card")));
    EXPECT_EQ(app->Gem(), 0);
}

TEST_F(RewardHandlerTest, CancellingDuringAMoveLimitedChallengingLevelLosesIt) {
    // Both flags are set by hand in place of playing a level, as the cancel is expected to end a
    // challenging level that is running.
    Manager::GameManager::currentLevelIsChallenging = true;
    Manager::GameManager::challenginglevelIsRuning = true;
    rewards->CancelRewardedVideoRequest();
    EXPECT_TRUE(Manager::RewardHandler::rewardedVideoRequestCancelled);
    EXPECT_FALSE(Manager::GameManager::challenginglevelIsRuning) << "Lose ends the challenging play";
}

TEST_F(RewardHandlerTest, TheShopVideoPaysItsFixedGemsAndAFailedRequestShowsTheNotice) {
    // No video has been set up yet, so this first request must fail; the second half fills the
    // placement and asks again.
    rewards->RewardedAdRequested();
    Run(1.0);
    EXPECT_TRUE(Shown(view->thereIsNoAdText.Get())) << "no fill: the no-video notice";
    EXPECT_TRUE(Sent("Rewarded.FailedShow RewardedAd"));
    view->HideRewardedVideoLoadingPanel();

    Fill(Ads().getGemRewarded);
    Ads().getGemRewarded.reward = 25;
    rewards->RewardedAdRequested();
    ASSERT_TRUE(WatchVideo());
    Run(4.0);
    // The amount is paid as configured, with no multiplier: 25 set, 25 received.
    EXPECT_EQ(app->Gem(), 25);
    EXPECT_TRUE(Sent("source ad RewardedAd 25"));
}

}  // namespace
}  // namespace facadia::test
