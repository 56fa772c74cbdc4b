/*
 * Maps tween progress through a chosen easing formula and names eases for logs. EaseValue() clamps
 * its input and settles both end points before the switch, so the formulas run only strictly
 * between 0 and 1. The in-out cases squeeze an in curve into the first half and its mirror image
 * into the second.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;           // the classic 10 % overshoot of back eases
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness. Each shift of t centres an arc on its low point, and the
// constants 0.75, 0.9375 and 0.984375 lift it so that neighbouring arcs meet at exactly 1: at t =
// 1/d both the first and second give 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Exact end points: the exponential and elastic formulas only approach them.
    if (t == 0.0f || t == 1.0f) return t;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        // Unset is always out-quad here; a caller that wants a linear default must pass Linear
        // itself.
        case Ease::Unset:
        case Ease::OutQuad: return t * (2.0f - t);
        // The halves mirror each other about (0.5, 0.5): 0.25 gives 0.125 and 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: { const float u = 1.0f - t; return 1.0f - u * u * u; }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: { const float u = 1.0f - t; return 1.0f - u * u * u * u; }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            const float u = 1.0f - t;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return 0.5f * (1.0f - std::cos(kPi * t));
        // Doubles with every tenth of progress; halfway it is 2^-5, or 0.03125.
        case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
        // The subtracted term wins early on, so the value dips below 0: t = 0.5 gives about
        // -0.088.
        case Ease::InBack: return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                // Stretches the first half to 0..1, and the second half below to -1..0, so each
                // can use a plain back formula scaled by 0.5.
                const float u = 2.0f * t;
                return 0.5f * u * u * ((kBackInOut + 1.0f) * u - kBackInOut);
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
        }
        case Ease::InElastic: {
            // With this factor the sine repeats every 0.3 of progress while the exponential grows.
            constexpr float c = 2.0f * kPi / 3.0f;
            return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c);
        }
        case Ease::OutElastic: {
            constexpr float c = 2.0f * kPi / 3.0f;
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * c) + 1.0f;
        }
        case Ease::InOutElastic: {
            // A longer divisor, but t runs at double rate, so the wave repeats every 0.225 of
            // progress.
            constexpr float c = 2.0f * kPi / 4.5f;
            const float s = std::sin((20.0f * t - 11.125f) * c);
            return t < 0.5f ? -0.5f * std::exp2(20.0f * t - 10.0f) * s
                            : 0.5f * std::exp2(-20.0f * t + 10.0f) * s + 1.0f;
        }
        // Flips OutBounce in both time and value, so the small bounces come first.
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // At t = 0.25 the first half evaluates OutBounce(0.5) = 0.765625 and returns about
            // 0.117.
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                            : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    }
    // Reached only by a value outside the enum, which then acts as linear.
    return t;
}

const char* EaseName(Ease ease) {
    // Indexed by the enum's numeric value, so the order must match the declaration in Ease
    // exactly.
    static const char* const kNames[] = {
        "Unset",     "Linear",     "InQuad",       "OutQuad",   "InOutQuad",  "InCubic",
        "OutCubic",  "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InSine",
        "OutSine",   "InOutSine",  "InExpo",       "OutExpo",   "InOutExpo",  "InBack",
        "OutBack",   "InOutBack",  "InElastic",    "OutElastic", "InOutElastic", "InBounce",
        "OutBounce", "InOutBounce"};
    const auto i = static_cast<unsigned>(ease);
    return i < sizeof(kNames) / sizeof(kNames[0]) ? kNames[i] : "?";
}

}  // namespace engine
