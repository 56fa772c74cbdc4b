// The wheel of fortune's spin and prizes, on the win panel of the built scene.

#include "game/base/Utility.h"
#include "game/meta/SpongeMenu.h"
#include "game/meta/WOFHandler.h"

#include "game/meta/FlowFixture.h"

#include "engine/resources/Resources.h"

namespace facadia::test {
namespace {

using Manager::WOFHandler;

// Runs the wheel through whole spins on an opened win panel and checks which slot wins, what it
// pays and when another spin is offered. The seed fixes the start slot, and with totalSteps at 0
// that slot is also the prize, so the tests try one seed after another until the kind of slot they
// need comes up. The panel is opened again before each try. Slot 3 is treated as the sponge, any
// other slot as gems.
class WheelTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        FinishFetch();
        view->ShowWinObject(40, true);
        wheel = view->wof.Get();
        ASSERT_NE(wheel, nullptr);
        ASSERT_EQ(WOFHandler::instance, wheel);
    }
    /// Spins from a seeded start and returns the prize slot.
    int SpinWithSeed(std::uint32_t seed) {
        Manager::Utility::Seed(seed);
        wheel->StartSpin();
        EXPECT_FALSE(wheel->spinBtn->interactable);
        // Long enough for the hops and for what follows the prize: the sponge test expects the
        // main view to be back by the end of it.
        Run(8.0);
        return wheel->SelectedReward();
    }
    WOFHandler* wheel = nullptr;
};

TEST_F(WheelTest, TwentyHopsBringTheArrowBackToItsStartSlot) {
    Config::GlobalConfig::WOF().totalSteps = 0;
    const int start = SpinWithSeed(11);
    view->ShowWinObject(40, true);
    Config::GlobalConfig::WOF().totalSteps = 20;
    // The same seed gives the same start slot, so only the twenty hops could make the two results
    // differ.
    EXPECT_EQ(SpinWithSeed(11), start);
}

TEST_F(WheelTest, AGemSlotPaysFiftyTimesItsPositionPlusOne) {
    // Seeds whose start slot is a gem slot; the prize is the start slot with the defaults.
    for (std::uint32_t seed = 1; seed < 40; ++seed) {
        view->ShowWinObject(40, true);
        Config::GlobalConfig::WOF().totalSteps = 0;
        const int prize = SpinWithSeed(seed);
        if (prize == 3) continue;
        // Slot 0 pays 50, slot 1 pays 100 and slot 2 pays 150.
        EXPECT_TRUE(Sent("source play Spin " + std::to_string(50 * (prize + 1)))) << "slot " << prize;
        return;
    }
    FAIL() << "no seed started on a gem slot";
}

TEST_F(WheelTest, WinningTheSpongeOwnsSelectsAndSavesItWithoutASecondSpin) {
    Config::GlobalConfig::WOF().totalSteps = 0;
    for (std::uint32_t seed = 1; seed < 40; ++seed) {
        view->ShowWinObject(40, true);
        const std::string offered = wheel->RewardedSponge();
        // What the reveal shows while it is up.
        std::shared_ptr<const engine::Sprite> revealed;
        // The reveal can be over before the spin's 8 s are, so its picture is noted frame by frame
        // while it shows.
        afterFrame = [&] {
            const Manager::SpongeReveal* reveal = Manager::SpongeMenu::instance->reveal.Get();
            if (reveal && reveal->Shown()) revealed = reveal->sponge->sprite;
        };
        const int prize = SpinWithSeed(seed);
        // The hook refers to a local of this pass and must be gone before the pass ends.
        afterFrame = nullptr;
        if (prize != 3) continue;
        // Reads the stats back, so the checks below see what was saved and not just what was in
        // memory.
        Config::Stats::Load();
        const auto& owned = Config::Stats::Instance().unlockedSponges;
        EXPECT_NE(std::find(owned.begin(), owned.end(), offered), owned.end());
        EXPECT_EQ(Config::Stats::Instance().selectedSpongeId, offered);
        EXPECT_EQ(Manager::SpongeMenu::instance->selectedSponge->Id(), offered);
        EXPECT_EQ(revealed, engine::Resources::Load<engine::Sprite>(Manager::SpongeMenuItem::PicturePath(offered)))
            << "the won sponge is revealed";
        EXPECT_FALSE(wheel->spinAgainBtn->gameObject().ActiveSelf());
        EXPECT_TRUE(Shown(&view->mainViewObject->gameObject())) << "the transition went back to the main view";
        return;
    }
    FAIL() << "no seed started on the sponge slot";
}

TEST_F(WheelTest, ASecondSpinIsOfferedWhenItsVideoIsReadyAndSkipsTheSlotWon) {
    network->settings.fillRate = 1.0;
    network->settings.rewardedSeconds = 0.5f;
    Config::GlobalConfig::Advertisement().spinAgainRewarded.zones = {"test_spin"};
    Config::GlobalConfig::WOF().totalSteps = 0;
    for (std::uint32_t seed = 1; seed < 40; ++seed) {
        view->ShowWinObject(40, true);
        Manager::Utility::Seed(seed);
        wheel->StartSpin();
        Run(0.2);
        const int first = wheel->SelectedReward();
        if (first == 3) {
            // A sponge win goes on past the 0.2 s already run; let it play out before the panel is
            // opened for the next seed.
            Run(4.0);
            continue;
        }
        Run(5.5);  // the spin-again decision comes 5 s after the prize
        ASSERT_TRUE(wheel->spinAgainBtn->gameObject().ActiveSelf());
        ASSERT_TRUE(Press(wheel->gameObject(), "SpinAgain"));
        ASSERT_TRUE(WatchVideo());
        // Raised only now: the first spin needed 0 hops for its prize to be readable after 0.2 s.
        Config::GlobalConfig::WOF().totalSteps = 20;
        Run(8.0);
        EXPECT_TRUE(wheel->rewards[static_cast<std::size_t>(first)]->IsSelected()) << "crossed out";
        EXPECT_NE(wheel->SelectedReward(), first) << "the slot won first is never the prize again";
        EXPECT_FALSE(wheel->SpinAgainActive());
        return;
    }
    FAIL() << "no seed started on a gem slot";
}

}  // namespace
}  // namespace facadia::test
