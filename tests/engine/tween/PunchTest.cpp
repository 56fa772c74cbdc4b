/*
 * Checks the punch motion on two levels: the bare weight curve, sampled finely from 0 to 1, and
 * then real tweens stepped through frame by frame. The curve tests pin the zero ends, the peak of
 * 1 and the number of swings, which are what keep the tweened position and scale inside their
 * offsets. A frame is 1 ms, so a 0.1 s punch lasts 100 frames.
 */
#include "engine/tween/Punch.h"

#include "TweenFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using engine::PunchWeight;
using engine::Tween;

namespace {

TEST(PunchWeight, StartsAndEndsAtZeroAndStaysWithinTheOffset) {
    // Vibrato 10 makes 11 half-waves, the second with amplitude 10/11. Vibrato 3 makes four, so at
    // elasticity 0.5 the low is -0.5 * 3/4 = -0.375. A negative vibrato acts like 0, so -4 never
    // swings back even at elasticity 2.
    struct Case { int vibrato; float elasticity; float lowest; };
    // lowest: how far back past the start the motion may swing (-elasticity times the second
    // half-wave's amplitude), 0 when it never does.
    const Case cases[] = {{0, 0.0f, 0.0f}, {0, 1.0f, 0.0f}, {10, 1.0f, -10.0f / 11.0f},
                          {10, 0.0f, 0.0f}, {3, 0.5f, -0.375f}, {-4, 2.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vibrato " << c.vibrato << " elasticity " << c.elasticity);
        EXPECT_EQ(PunchWeight(0.0f, c.vibrato, c.elasticity), 0.0f);
        EXPECT_EQ(PunchWeight(1.0f, c.vibrato, c.elasticity), 0.0f);
        // Both start outside the weight's expected range, so the first sample replaces them.
        float high = -2.0f, low = 2.0f;
        for (int i = 0; i <= 10000; ++i) {
            const float w = PunchWeight(static_cast<float>(i) / 10000.0f, c.vibrato, c.elasticity);
            high = std::max(high, w);
            low = std::min(low, w);
        }
        EXPECT_LE(high, 1.0f);
        EXPECT_NEAR(high, 1.0f, 1e-3f);  // the first swell reaches the full offset
        EXPECT_NEAR(low, c.lowest, 2e-3f);
    }
}

TEST(PunchWeight, VibratoIsTheNumberOfSwingsAfterTheFirst) {
    // Sign changes of the weight over the punch: one per half-wave boundary with elasticity.
    int changes = 0;
    float previous = 0.0f;
    for (int i = 1; i < 10000; ++i) {
        const float w = PunchWeight(static_cast<float>(i) / 10000.0f, 10, 1.0f);
        if (w * previous < 0.0f) ++changes;
        // Exact zeros are skipped, or a sample landing on a boundary would hide the sign change
        // across it.
        if (w != 0.0f) previous = w;
    }
    EXPECT_EQ(changes, 10);
}

class Punch : public facadia::test::TweenTestBase {};

TEST_F(Punch, PositionAndScaleReturnExactlyToTheStartAndNeverPassTheOffset) {
    engine::Transform& t = NewObject();
    const glm::vec3 start(1.1f, -2.3f, 0.7f), scale(0.9f, 1.3f, 1.0f);
    t.SetLocalPosition(start);
    t.SetLocalScale(scale);
    const glm::vec3 move(0.0f, 0.4f, -0.2f), squash(0.4f, -0.4f, 0.0f);
    Tween::PunchPosition(t, move, 0.1f, 10, 1.0f);
    Tween::PunchScale(t, squash, 0.1f, 10, 1.0f);
    glm::vec3 reached(0.0f);
    for (int frame = 0; frame < 100; ++frame) {
        Run(1);
        const glm::vec3 d = t.LocalPosition() - start, s = t.LocalScale() - scale;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(std::abs(d[axis]), std::abs(move[axis]) + 1e-6f) << "frame " << frame;
            EXPECT_LE(std::abs(s[axis]), std::abs(squash[axis]) + 1e-6f) << "frame " << frame;
            reached[axis] = std::max(reached[axis], std::abs(d[axis]));
        }
    }
    // With 11 half-waves in 100 frames the peak can fall between two frames, hence the loose
    // tolerance.
    EXPECT_NEAR(reached.y, 0.4f, 0.02f);
    // Exact equality: the end has to give back the start itself, with no rounding left over from
    // adding and removing offsets.
    EXPECT_EQ(t.LocalPosition(), start);
    EXPECT_EQ(t.LocalScale(), scale);
    EXPECT_EQ(Tween::CountOf(t), 0);
}

TEST_F(Punch, WithoutVibrationOrElasticityItIsOneSwell) {
    engine::Transform& t = NewObject();
    Tween::PunchScale(t, glm::vec3(0.1f, 0.1f, 0.0f), 0.2f, 0, 0.0f);
    float previous = 1.0f;
    for (int frame = 1; frame <= 200; ++frame) {
        Run(1);
        const float x = t.LocalScale().x;
        EXPECT_GE(x, 1.0f);
        // The single half-wave peaks midway: 0.2 s is 200 frames, so scale climbs to 1 + 0.1 at
        // frame 100 and then falls.
        if (frame <= 100) {
            EXPECT_GE(x, previous) << "frame " << frame;
        } else {
            EXPECT_LE(x, previous) << "frame " << frame;
        }
        previous = x;
        if (frame == 100) {
            EXPECT_NEAR(x, 1.1f, 1e-6f);
        }
    }
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
}

}  // namespace
