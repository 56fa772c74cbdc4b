// The offline-gift panel: when it shows, its claim controls, and the claims pressed by path.

#include "engine/ui/Text.h"
#include "game/meta/FlowFixture.h"

namespace facadia::test {
namespace {

// Drives the offline gift from the player's return to the gems paid, mostly through presses on the
// panel's own controls. Time away is simulated by pausing the world, moving the clock and
// resuming. The gift is then claimed plainly or through a rewarded video, and the gem total, the
// labels and the analytics events show what was paid. Ad settings have to be in place before the
// return, because nothing later in these tests asks for a video.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class OfflineGiftTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        FinishFetch();
        app->SetGem(0);
    }
    // The pause comes before the clock moves, so that the seconds count as time in the background,
    // and the last step lets the resumed world act on them. The tests count on one gem per ten
    // seconds: 600 s give 60 gems.
    void Away(std::int64_t seconds) {
        world->Pause(true);
        clock.AdvanceSeconds(seconds);
        world->Pause(false);
        world->Step();
    }
    bool PanelShown() const { return Shown(&gift->gameObject()); }
    bool ClaimShown() const { return Shown(gift->offlineGiftClaimButton.Get()); }
    bool ClaimAdShown() const { return Shown(gift->offlineGiftClaimButtonAd.Get()); }
    Config::Segment& Segment() { return Config::GlobalConfig::Advertisement().offlineGiftRewarded; }
};

TEST_F(OfflineGiftTest, AGiftOfferedAtStartWaitsForTheMainView) {
    // With this flag down, preparing the gift only fills in its amount, and showing the panel is
    // left to ShowMainView.
    app->intrupted = false;
    rewards->PrepareOfflineGift(60);
    EXPECT_FALSE(PanelShown()) << "before any trip to the background the panel waits";
    EXPECT_EQ(gift->offlineGiftAmount->text, "60");
    view->ShowMainView();
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(ClaimShown());
    EXPECT_FALSE(ClaimAdShown());
}

TEST_F(OfflineGiftTest, APlainClaimPaysTheGiftAndClosesThePanelASecondLater) {
    Away(600);
    ASSERT_TRUE(PanelShown());
    ASSERT_TRUE(Press(gift->gameObject(), "Claim"));
    EXPECT_TRUE(rewards->OfflineGiftCollected());
    EXPECT_FALSE(ClaimShown()) << "both claim controls hide at once";
    // 0.9 s and then 0.2 s more bracket the one-second delay: the panel is still up at 0.9 and
    // gone by 1.1.
    Run(0.9);
    EXPECT_TRUE(PanelShown());
    Run(0.2);
    EXPECT_FALSE(PanelShown());
    Run(3.0);
    EXPECT_EQ(app->Gem(), 60);
    EXPECT_TRUE(Sent("source play OfflineGift 60"));
    view->ShowMainView();
    EXPECT_FALSE(PanelShown()) << "a claimed gift stays hidden";
}

TEST_F(OfflineGiftTest, WithAVideoReadyTheGiftIsClaimedThroughItAndCountsUpFrom39To120) {
    network->settings.fillRate = 1.0;
    network->settings.rewardedSeconds = 0.5f;
    Segment().zones = {"test_offline"};
    Segment().reward = 3;
    Away(400);  // 40 gems
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(gift->multiplierText->text, "Claim X3");
    ASSERT_TRUE(RunUntil([&] { return ClaimAdShown(); }, 2.0)) << "the video request answered true";
    EXPECT_FALSE(ClaimShown()) << "only the video claim while a video is ready";

    ASSERT_TRUE(Press(gift->gameObject(), "ClaimAd"));
    // The 40 gems times 3 make 120. The eight seconds have to cover the half-second video as well
    // as the count.
    const std::vector<std::string> labels = LabelsOver(gift->offlineGiftAmount, 8.0);
    // Each frame shows the next step; the last step's 119 is replaced by the total in its frame.
    EXPECT_EQ(labels, (std::vector<std::string>{"40"} + Counted(39, 117, 2, 120))) << testing::PrintToString(labels);
    EXPECT_EQ(app->Gem(), 120);
    EXPECT_FALSE(PanelShown());
}

TEST_F(OfflineGiftTest, AFailedVideoRequestKeepsThePlainClaim) {
    Away(600);
    Run(1.0);
    EXPECT_TRUE(ClaimShown());
    EXPECT_FALSE(ClaimAdShown());
    EXPECT_TRUE(Sent("Rewarded.FailedShow MultiplyOfflineGift"));
}

}  // namespace
}  // namespace facadia::test
