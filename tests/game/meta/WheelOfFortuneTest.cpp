// The wheel of fortune on the win panel of an epic building: the spin's hops and their timing,
// crossed-out slots, the prizes, the sponge slot, and the spin again.

#include "game/meta/MetaFixture.h"

#include "game/meta/SpongeMenu.h"
#include "game/meta/WOFHandler.h"

#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace facadia::test {
namespace {

using Manager::WOFHandler;

struct Spin {
    int start = -1;
    /// The slot after each hop, and the frame it happened on (frame 1 = the routine's first frame).
    std::vector<int> slots;
    std::vector<std::int64_t> frames;
    std::int64_t prizeFrame = -1;
    std::string prizeEvent;
};

class WheelOfFortuneTest : public MetaFixture {
protected:
    /// Presses the spin control (or runs `start`) and follows the arrow frame by frame until the
    /// prize is granted (an analytics gem source "Spin") or the wheel gives a sponge.
    Spin Follow(WOFHandler& wheel, const std::function<void()>& start, double seconds = 12.0) {
        Spin spin;
        const std::size_t events = analytics->events.size();
        const std::string owned = Config::Stats::Instance().selectedSpongeId;
        start();
        int last = wheel.SelectedReward();
        spin.start = last;
        for (std::int64_t frame = 1; frame <= FramesFor(seconds, step); ++frame) {
            world->Step();
            // Every hop moves the arrow on (no more than three slots are ever crossed out).
            if (wheel.SelectedReward() != last) {
                last = wheel.SelectedReward();
                spin.slots.push_back(last);
                spin.frames.push_back(frame);
            }
            for (std::size_t i = events; i < analytics->events.size(); ++i)
                if (analytics->events[i].rfind("source play Spin", 0) == 0) spin.prizeEvent = analytics->events[i];
            if (!spin.prizeEvent.empty() || Config::Stats::Instance().selectedSpongeId != owned) {
                spin.prizeFrame = frame;
                break;
            }
        }
        return spin;
    }
    Spin PressSpin(WOFHandler& wheel) {
        return Follow(wheel, [&] { ASSERT_TRUE(engine::TestInput::Press(*world, wheel.spinBtn->gameObject().Path())); });
    }
};

TEST_F(WheelOfFortuneTest, WithTheDefaultsTwentyHopsBringTheArrowBackToItsStartSlot) {
    for (int round = 0; round < 6; ++round) {
        WOFHandler& wheel = OpenWheel();
        const Spin spin = PressSpin(wheel);
        ASSERT_EQ(spin.slots.size(), 20u) << "round " << round;
        for (std::size_t k = 0; k < spin.slots.size(); ++k)
            EXPECT_EQ(spin.slots[k], (spin.start + static_cast<int>(k) + 1) % 4) << "hop " << k + 1;
        EXPECT_EQ(wheel.SelectedReward(), spin.start);
        EXPECT_EQ(spin.prizeFrame, spin.frames.back()) << "the prize is decided on the last hop's frame";
        if (spin.start < 3) {
            EXPECT_EQ(spin.prizeEvent, "source play Spin " + std::to_string(50 * (spin.start + 1)));
        }
        view->HideWinObject();
        Run(8.0);
    }
}

TEST_F(WheelOfFortuneTest, EachPrizeSlotGivesItsGemsOrItsSponge) {
    // Every slot but one crossed out: the spin can only end there.
    const std::vector<std::string> rewardIds = [] {
        std::vector<std::string> ids;
        for (const auto& s : Config::GlobalConfig::Shop().GetRewardSpongeList()) ids.push_back(s.id);
        return ids;
    }();
    struct Case {
        int slot;
        std::string event;
    };
    for (const Case& c : {Case{0, "source play Spin 50"}, Case{1, "source play Spin 100"}, Case{2, "source play Spin 150"}}) {
        WOFHandler& wheel = OpenWheel();
        LeaveOnly(wheel, c.slot);
        const int before = app->Gem();
        const Spin spin = PressSpin(wheel);
        EXPECT_EQ(wheel.SelectedReward(), c.slot);
        EXPECT_EQ(spin.prizeEvent, c.event);
        for (int s : spin.slots) EXPECT_EQ(s, c.slot) << "crossed-out slots are skipped";
        // No video is ready: no offer; the main view comes 5 + 1 seconds later and counts the rest in.
        Run(8.5);
        EXPECT_FALSE(Shown(view->winObject ? &view->winObject->gameObject() : nullptr));
        EXPECT_EQ(app->Gem(), before + 50 * (c.slot + 1)) << "slot " << c.slot;
        EXPECT_EQ(Count("Rewarded.Request SpinAgain"), c.slot + 1) << "each gem prize asks for the spin-again video";
    }

    // The sponge slot: owned, selected and saved at once, shown so in the shop, and the wheel ends.
    WOFHandler& wheel = OpenWheel();
    const std::string offered = wheel.RewardedSponge();
    ASSERT_FALSE(offered.empty());
    LeaveOnly(wheel, 3);
    const int before = app->Gem();
    const Spin spin = PressSpin(wheel);
    EXPECT_EQ(wheel.SelectedReward(), 3);
    EXPECT_TRUE(spin.prizeEvent.empty());
    const auto& owned = Config::Stats::Instance().unlockedSponges;
    EXPECT_NE(std::find(owned.begin(), owned.end(), offered), owned.end());
    EXPECT_EQ(Config::Stats::Instance().selectedSpongeId, offered);
    EXPECT_NE(SavedStats().find("\"selectedSpongeId\":\"" + offered + "\""), std::string::npos) << SavedStats();
    Manager::SpongeMenu* shop = Manager::SpongeMenu::instance;
    ASSERT_TRUE(shop->selectedSponge);
    EXPECT_EQ(shop->selectedSponge->Id(), offered);
    EXPECT_FALSE(shop->selectedSponge->IsLocked());
    EXPECT_TRUE(shop->selectedSponge->IsReward());
    EXPECT_EQ(shop->selectedSponge->backGround->sprite,
              engine::Resources::Load<engine::Sprite>(Manager::SpongeMenuItem::kSelectedFrame));
    Run(4.0);
    EXPECT_EQ(Count("Rewarded.Request SpinAgain"), 3) << "no spin again after a sponge";
    EXPECT_FALSE(wheel.spinAgainBtn->gameObject().ActiveSelf());
    EXPECT_FALSE(Shown(&view->winObject->gameObject())) << "the main view after 2 s and the curtain";
    EXPECT_EQ(app->Gem(), before);
}

// The light hops round the wheel as the spin's hops go: only ever clockwise, past a crossed-out
// slot the long way round, and resting on each slot it hops to, pointing from the hub at it.
TEST_F(WheelOfFortuneTest, TheLightTurnsClockwiseRoundTheWheelOntoEachSlotItHopsTo) {
    WOFHandler& wheel = OpenWheel();
    wheel.rewards[2]->Check();
    engine::Transform& light = wheel.arrow->transform();
    const auto pointsAt = [&](int slot) {
        const glm::vec3 up = light.LocalRotation() * glm::vec3(0.0f, 1.0f, 0.0f);
        const glm::vec3 at = wheel.rewards[static_cast<std::size_t>(slot)]->transform().LocalPosition();
        return glm::dot(glm::normalize(glm::vec2(up)), glm::normalize(glm::vec2(at))) > std::cos(glm::radians(1.0f));
    };
    EXPECT_FALSE(wheel.arrow->gameObject().ActiveSelf()) << "no light before the spin";
    ASSERT_TRUE(PressWidget(*wheel.spinBtn));
    EXPECT_TRUE(wheel.arrow->gameObject().ActiveSelf());
    float angle = light.LocalEulerAngles().z;
    int hops = 0, last = -1, rests = 0;
    for (std::int64_t frame = 0; frame < FramesFor(8.0, step) && wheel.spinBtn->gameObject().ActiveSelf(); ++frame) {
        world->Step();
        const float now = light.LocalEulerAngles().z;
        const float turned = std::remainder(now - angle, 360.0f);
        EXPECT_LE(turned, 1e-3f) << "frame " << frame << ": the light turned back";
        angle = now;
        if (wheel.SelectedReward() != last) {
            last = wheel.SelectedReward();
            ++hops;
        } else if (engine::Tween::CountOf(light) == 0) {
            EXPECT_TRUE(pointsAt(last)) << "frame " << frame << ": resting off slot " << last;
            ++rests;
        }
        if (!analytics->events.empty() && analytics->events.back().rfind("source play Spin", 0) == 0) break;
    }
    EXPECT_GE(hops, 20);
    EXPECT_GT(rests, 0);
    EXPECT_TRUE(pointsAt(wheel.SelectedReward())) << "the light ends on the prize";
}

TEST_F(WheelOfFortuneTest, WithEveryRewardSpongeOwnedSlotThreeGivesTwoHundredGems) {
    for (const auto& s : Config::GlobalConfig::Shop().GetRewardSpongeList()) Config::Stats::UnlockSponge(s.id);
    const std::string selected = Config::Stats::Instance().selectedSpongeId;
    WOFHandler& wheel = OpenWheel();
    EXPECT_FALSE(wheel.OffersSponge());
    EXPECT_EQ(wheel.spongeImage->sprite, engine::Resources::Load<engine::Sprite>(WOFHandler::kGemSlotPicture));
    EXPECT_TRUE(wheel.rewards[3]->amount->gameObject().ActiveSelf()) << "its gem label shows";
    EXPECT_EQ(wheel.rewards[3]->amount->text, "200");
    LeaveOnly(wheel, 3);
    const Spin spin = PressSpin(wheel);
    EXPECT_EQ(spin.prizeEvent, "source play Spin 200");
    EXPECT_EQ(Config::Stats::Instance().selectedSpongeId, selected) << "no sponge changes hands";
    EXPECT_EQ(Count("Rewarded.Request SpinAgain"), 1) << "claimed like the other gem prizes";
}

TEST_F(WheelOfFortuneTest, WithNoHopsTheStartSlotIsThePrizeEvenWhenCrossedOut) {
    Config::GlobalConfig::WOF().totalSteps = 0;
    bool crossedWon = false;
    for (int round = 0; round < 24 && !crossedWon; ++round) {
        WOFHandler& wheel = OpenWheel();
        wheel.rewards[1]->Check();
        const Spin spin = PressSpin(wheel);
        EXPECT_TRUE(spin.slots.empty()) << "no hop";
        EXPECT_EQ(wheel.SelectedReward(), spin.start);
        crossedWon = spin.start == 1;
        if (crossedWon) {
            EXPECT_EQ(spin.prizeEvent, "source play Spin 100");
        }
        view->HideWinObject();
        Run(8.0);
    }
    EXPECT_TRUE(crossedWon) << "the crossed-out slot came up as the start in 24 draws";
}

TEST_F(WheelOfFortuneTest, TheSecondSpinAfterTheVideoNeverLandsOnTheFirstPrize) {
    network->settings.fillRate = 1.0;
    for (int round = 0; round < 4; ++round) {
        WOFHandler& wheel = OpenWheel();
        const Spin first = PressSpin(wheel);
        const int won = wheel.SelectedReward();
        if (won == 3) {  // a sponge ends the wheel: no second spin to see
            Run(4.0);
            continue;
        }
        // The decision 5 s later: the offer, the decline control only after its delay.
        Run(5.2);
        ASSERT_TRUE(wheel.spinAgainBtn->gameObject().ActiveSelf()) << "round " << round;
        EXPECT_FALSE(wheel.spinBtn->gameObject().ActiveSelf());
        EXPECT_FALSE(wheel.noThanks->gameObject().ActiveSelf());
        Run(5.1);
        EXPECT_TRUE(wheel.noThanks->gameObject().ActiveSelf());

        ASSERT_TRUE(PressWidget(*wheel.spinAgainBtn));
        // The second spin starts when the video pays, before its card is closed.
        const Spin second = Follow(wheel, [&] { ASSERT_TRUE(WatchVideo()); }, 20.0);
        EXPECT_TRUE(wheel.rewards[static_cast<std::size_t>(won)]->IsSelected());
        EXPECT_TRUE(wheel.rewards[static_cast<std::size_t>(won)]->check->ActiveSelf()) << "crossed out";
        EXPECT_NE(wheel.SelectedReward(), won);
        for (int s : second.slots) EXPECT_NE(s, won) << "a crossed-out slot is hopped over";
        // The second prize decided, no third offer: the main view a second after the decision.
        Run(7.5);
        EXPECT_FALSE(wheel.spinAgainBtn->gameObject().ActiveSelf() && wheel.spinAgainBtn->interactable);
        EXPECT_FALSE(Shown(&view->winObject->gameObject()));
    }
}

// Frame-exact timing at a stated step: each wait drops its excess time.
class WheelOfFortuneTimingTest : public WheelOfFortuneTest {
protected:
    WheelOfFortuneTimingTest() { step = 1'000; }
};

TEST_F(WheelOfFortuneTimingTest, AtOneMillisecondTheHopsWaitAsTheWorkedListAndTheSpinTakesAbout5Point08Seconds) {
    WOFHandler& wheel = OpenWheel();
    const Spin spin = PressSpin(wheel);
    ASSERT_EQ(spin.frames.size(), 20u);
    EXPECT_EQ(spin.frames.front(), 1) << "the first hop on the first frame";
    // The waits after hops 1 to 19, in ms, as worked out for the defaults.
    const std::vector<int> worked = {150, 150, 150, 150, 150, 150, 150, 150, 150, 151,
                                     152, 155, 160, 172, 200, 261, 397, 699, 1371};
    for (std::size_t k = 0; k + 1 < spin.frames.size(); ++k) {
        const std::int64_t waited = spin.frames[k + 1] - spin.frames[k];
        EXPECT_GE(waited, worked[k]) << "after hop " << k + 1;
        EXPECT_LE(waited, worked[k] + 2) << "after hop " << k + 1;
    }
    EXPECT_EQ(spin.prizeFrame, spin.frames.back());
    EXPECT_GE(spin.prizeFrame, 5'070);
    EXPECT_LE(spin.prizeFrame, 5'090);
}

TEST_F(WheelOfFortuneTest, AtThePlayStepTheSpinTakes317Frames) {
    ASSERT_EQ(step, 16'667);
    WOFHandler& wheel = OpenWheel();
    const Spin spin = PressSpin(wheel);
    ASSERT_EQ(spin.frames.size(), 20u);
    EXPECT_EQ(spin.frames.front(), 1);
    EXPECT_EQ(spin.prizeFrame, 317);
}

}  // namespace
}  // namespace facadia::test
