/*
 * Checks the easing functions by their properties and by hand-computed midpoints. One table drives
 * the first two tests, which look at the end points, the value halfway and the path in between;
 * the others compare related eases with each other. An ease missing from the table is therefore
 * not covered by the first two.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Ease;
using engine::EaseValue;

namespace {

struct EaseCase {
    Ease ease;
    float half;        // the value at t = 0.5
    bool overshoots;   // leaves 0..1 on the way
};

// Midpoints worked out by hand from the classic formulas.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f, false},       {Ease::InQuad, 0.25f, false},
    {Ease::OutQuad, 0.75f, false},     {Ease::InOutQuad, 0.5f, false},
    {Ease::InCubic, 0.125f, false},    {Ease::OutCubic, 0.875f, false},
    {Ease::InOutCubic, 0.5f, false},   {Ease::InQuart, 0.0625f, false},
    {Ease::OutQuart, 0.9375f, false},  {Ease::InOutQuart, 0.5f, false},
    {Ease::InSine, 0.2928932f, false}, {Ease::OutSine, 0.7071068f, false},
    {Ease::InOutSine, 0.5f, false},    {Ease::InExpo, 0.03125f, false},
    {Ease::OutExpo, 0.96875f, false},  {Ease::InOutExpo, 0.5f, false},
    {Ease::InBack, -0.0876975f, true}, {Ease::OutBack, 1.0876975f, true},
    {Ease::InOutBack, 0.5f, true},     {Ease::InElastic, -0.015625f, true},
    {Ease::OutElastic, 1.015625f, true}, {Ease::InOutElastic, 0.5f, true},
    {Ease::InBounce, 0.234375f, false}, {Ease::OutBounce, 0.765625f, false},
    {Ease::InOutBounce, 0.5f, false},
};

TEST(Ease, EndPointsAndMidpoints) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(engine::EaseName(c.ease));
        // The ends are compared exactly, because a tween has to finish on its target. The bare
        // InExpo formula, 2^(10t - 10), gives about 0.001 at t = 0, which would fail here. At t =
        // 0.5 it gives 2^-5 = 0.03125, the table's value.
        EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-5f);
        // Outside 0..1 the progress is clamped, never extrapolated.
        EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.0f);
    }
}

TEST(Ease, OnlyBackAndElasticLeaveTheRangeAndEveryEaseIsContinuous) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(engine::EaseName(c.ease));
        bool left = false;
        float previous = 0.0f;
        // Starts at 1 because `previous` already holds the value at t = 0, and runs to 1000 so
        // that a jump at the very end is seen too.
        for (int i = 1; i <= 1000; ++i) {
            const float v = EaseValue(c.ease, static_cast<float>(i) / 1000.0f);
            // The small margin keeps rounding at 0 and 1 from counting as an overshoot.
            left |= v < -1e-6f || v > 1.0f + 1e-6f;
            // A change of 0.05 within a thousandth of the time is a slope of 50; Linear moves
            // 0.001 per step.
            EXPECT_LT(std::abs(v - previous), 0.05f) << "jump at t = " << i / 1000.0;
            previous = v;
        }
        // Works both ways: an ease marked as overshooting must really leave the range.
        EXPECT_EQ(left, c.overshoots);
    }
}

TEST(Ease, InOutFamiliesAreSymmetricAndInIsOutMirrored) {
    const Ease inOut[] = {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutSine,
                          Ease::InOutExpo, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce};
    const Ease pairs[][2] = {{Ease::InQuad, Ease::OutQuad},   {Ease::InCubic, Ease::OutCubic},
                             {Ease::InQuart, Ease::OutQuart}, {Ease::InSine, Ease::OutSine},
                             {Ease::InExpo, Ease::OutExpo},   {Ease::InBack, Ease::OutBack},
                             {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce}};
    // Samples 0.05, 0.15 and so on up to about 0.95. For a pair, InQuad at 0.25 is 0.0625 and
    // OutQuad at 0.75 is 0.9375, which add up to 1.
    for (float t = 0.05f; t < 1.0f; t += 0.1f) {
        for (Ease e : inOut) EXPECT_NEAR(EaseValue(e, 1.0f - t), 1.0f - EaseValue(e, t), 1e-4f) << engine::EaseName(e);
        for (auto& p : pairs)
            EXPECT_NEAR(EaseValue(p[0], t), 1.0f - EaseValue(p[1], 1.0f - t), 1e-4f) << engine::EaseName(p[0]);
    }
}

TEST(Ease, UnsetIsOutQuad) {
    // Steps of 1/8 are exact in binary, so the loop reaches 1 itself and exact comparison is fair.
    for (float t = 0.0f; t <= 1.0f; t += 0.125f) EXPECT_EQ(EaseValue(Ease::Unset, t), EaseValue(Ease::OutQuad, t));
}

}  // namespace
