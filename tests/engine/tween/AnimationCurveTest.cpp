#include "engine/tween/AnimationCurve.h"

#include "engine/log/Log.h"
#include "TweenFixture.h"

#include <gtest/gtest.h>

#include <limits>

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

TEST(AnimationCurve, HermiteSegmentsMatchHandComputedValues) {
    // Keys: (0, 0) leaving with slope 2; (2, 1) flat; (3, -1) arriving with slope -4.
    const AnimationCurve curve({{2, 1, 0, 0}, {0, 0, 0, 2}, {3, -1, -4, 0}});  // unsorted on purpose
    struct Case { float t, value; };
    // Segment 1, dt = 2: v(s) = h10 * 2 * 2 + h01 * 1.
    //   t = 1   (s = 1/2): h10 = 1/8, h01 = 1/2             -> 0.5 + 0.5 = 1
    //   t = 0.5 (s = 1/4): h10 = 9/64, h01 = 5/32           -> 0.5625 + 0.15625 = 0.71875
    // Segment 2, dt = 1: v(s) = h00 * 1 + h01 * -1 + h11 * 1 * -4.
    //   t = 2.5 (s = 1/2): h00 = 1/2, h01 = 1/2, h11 = -1/8 -> 0.5 - 0.5 + 0.5 = 0.5
    const Case cases[] = {{-1, 0}, {0, 0}, {0.5f, 0.71875f}, {1, 1}, {2, 1}, {2.5f, 0.5f}, {3, -1}, {9, -1}};
    for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.t), c.value, 1e-6f) << "t = " << c.t;
}

TEST(AnimationCurve, InfiniteTangentHoldsTheValueUntilTheNextKey) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve step({{0, 0, 0, inf}, {1, 5, 0, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 0.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, NormalizedEvaluationSpansTheKeys) {
    const AnimationCurve curve = AnimationCurve::Linear(2, 10, 4, 20);
    EXPECT_FLOAT_EQ(curve.EvaluateNormalized(0.0f), 10.0f);
    EXPECT_FLOAT_EQ(curve.EvaluateNormalized(0.25f), 12.5f);
    EXPECT_FLOAT_EQ(curve.EvaluateNormalized(1.0f), 20.0f);
    EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
}

class CurveEase : public facadia::test::TweenTestBase {};

TEST_F(CurveEase, ACurveDrivesATween) {
    engine::Transform& t = NewObject();
    // Flat ends: s = 1/4 gives h01 = 5/32, so a quarter of the way in time is 5/32 of the distance.
    engine::Tween::MoveLocalX(t, 32.0f, 1.0f).SetEase(AnimationCurve::EaseInOut(0, 0, 1, 1));
    Run(250);
    EXPECT_NEAR(t.LocalPosition().x, 5.0f, 1e-4f);
    Run(250);
    EXPECT_NEAR(t.LocalPosition().x, 16.0f, 1e-4f);
    Run(500);
    EXPECT_EQ(t.LocalPosition().x, 32.0f);
}

TEST_F(CurveEase, AnEmptyCurveIsRefusedAndTheEaseKept) {
    engine::LogCapture log;
    engine::Transform& t = NewObject();
    engine::Tween::MoveLocalX(t, 1.0f, 1.0f).SetEase(engine::Ease::Linear).SetEase(AnimationCurve());
    EXPECT_TRUE(log.Contains("empty curve", engine::LogLevel::Error));
    Run(500);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 0.5f);
}

}  // namespace
