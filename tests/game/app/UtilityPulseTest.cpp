/*
 * Checks the endless claim-button pulse frame by frame on a bare world with one object. Each test
 * puts the button in a known state, calls PulseAnimation, then steps the world in 1 ms frames and
 * reads the scale back. Because the tween lives on the button's transform, the count of tweens
 * there tells whether a second call replaced the first or was added to it.
 */
#include "game/base/Utility.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class UtilityPulse : public ::testing::Test {
protected:
    std::unique_ptr<engine::World> world = facadia::test::MakeWorld();
    engine::Transform& button = world->GetScene().CreateObject("claim").transform();
};

TEST_F(UtilityPulse, SwellsByATenthEverySecondWithoutEnd) {
    // Starting at 0.3 makes the reset visible: the pulse puts the scale to 1 at once, before any
    // frame runs.
    button.SetLocalScale(glm::vec3(0.3f));
    Manager::Utility::PulseAnimation(button);
    EXPECT_EQ(button.LocalScale(), glm::vec3(1.0f));
    float highest = 0.0f, lowest = 2.0f;
    for (int cycle = 0; cycle < 3; ++cycle) {
        for (int ms = 1; ms <= 1000; ++ms) {
            world->Step();
            const glm::vec3 s = button.LocalScale();
            ASSERT_EQ(s.x, s.y);
            ASSERT_EQ(s.y, s.z);
            highest = std::max(highest, s.x);
            lowest = std::min(lowest, s.x);
            if (ms == 500) {
                EXPECT_NEAR(s.x, 1.1f, 1e-6f) << "cycle " << cycle;
            }
        }
        EXPECT_NEAR(button.LocalScale().x, 1.0f, 1e-6f) << "cycle " << cycle;
    }
    EXPECT_LE(highest, 1.1f + 1e-6f);
    EXPECT_GE(lowest, 1.0f);  // never shrinks below its size
    EXPECT_EQ(engine::Tween::CountOf(button), 1);
}

TEST_F(UtilityPulse, CompletesWhatRanBeforeAndRestartsRatherThanStacking) {
    int completed = 0;
    engine::Tween::MoveLocalX(button, 5.0f, 2.0f).OnComplete([&] { ++completed; });
    engine::Tween::Scale(button, 3.0f, 2.0f);
    world->RunFrames(100);
    Manager::Utility::PulseAnimation(button);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(button.LocalPosition().x, 5.0f);
    EXPECT_EQ(button.LocalScale(), glm::vec3(1.0f));
    world->RunFrames(250);
    Manager::Utility::PulseAnimation(button);  // again, mid-swell
    EXPECT_EQ(button.LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(engine::Tween::CountOf(button), 1);
    // Only a restarted pulse peaks here. One that had carried on would be 750 ms into its second
    // and already shrinking.
    world->RunFrames(500);
    EXPECT_NEAR(button.LocalScale().x, 1.1f, 1e-6f);
}

}  // namespace
