/*
 * Builds sorted, immutable key lists and evaluates them as cubic segments. The constructor's
 * ordering and removal of equal times is what lets Evaluate() use a binary search and divide by
 * the gap between keys.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    // Stability matters: it keeps equal times in the given order, so unique() leaves the first one
    // supplied.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
               keys.end());
    _keys = std::make_shared<const std::vector<Keyframe>>(std::move(keys));
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // With equal times the constructor drops the second key, leaving a constant v0.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

const std::vector<Keyframe>& AnimationCurve::Keys() const {
    static const std::vector<Keyframe> none;
    return _keys ? *_keys : none;
}

float AnimationCurve::Evaluate(float time) const {
    if (Empty()) return 0.0f;
    const std::vector<Keyframe>& k = *_keys;
    // These two exits also guarantee that the search below finds a key with another before it.
    if (time <= k.front().time) return k.front().value;
    if (time >= k.back().time) return k.back().value;
    // The first key after `time`; its predecessor starts the segment.
    const auto next = std::upper_bound(k.begin(), k.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float dt = b.time - a.time;
    // From 0 to 10 over times 0..2 with flat tangents, time 0.5 gives s = 0.25, h01 = 0.15625 and
    // a value of 1.5625.
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

float AnimationCurve::EvaluateNormalized(float fraction) const {
    // An empty curve acts as a linear ease here, whereas Evaluate() returns 0 for it.
    if (Empty()) return fraction;
    const float t0 = _keys->front().time, t1 = _keys->back().time;
    return Evaluate(t0 + (t1 - t0) * fraction);
}

}  // namespace engine
