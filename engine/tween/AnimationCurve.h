#pragma once
// An authored curve: key frames with in and out tangents, evaluated the way an editor's animation
// curve is, so that curves drawn by designers play back as they were drawn.
//
// Between two keys (t0, v0, out0) and (t1, v1, in1) the value is the cubic Hermite segment
//   v(s) = h00(s) v0 + h10(s) dt out0 + h01(s) v1 + h11(s) dt in1,   s = (t - t0) / dt, dt = t1 - t0,
// with h00 = 2s³ - 3s² + 1, h10 = s³ - 2s² + s, h01 = -2s³ + 3s², h11 = s³ - s². Tangents are
// slopes (value per unit of time). An infinite tangent on either side makes the segment a step
// that holds v0 until t1. Before the first key the curve holds the first value, after the last key
// the last value.
//
// The keys are shared and immutable once built, so copying a curve (into a tween, say) is cheap
// and never allocates.

#include <memory>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// A curve through `keys`; they are sorted by time (keys sharing a time keep the first).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1), tangents set to its slope.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// A smooth S from (t0, v0) to (t1, v1): flat tangents at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    /// The curve's value at `time`.
    float Evaluate(float time) const;
    /// The value at a fraction 0..1 of the span from the first key to the last, which is how a
    /// curve serves as an ease.
    float EvaluateNormalized(float fraction) const;

    /// True when the curve has no key.
    bool Empty() const { return !_keys || _keys->empty(); }
    /// The number of keys.
    int Length() const { return _keys ? static_cast<int>(_keys->size()) : 0; }
    /// The keys, sorted by time.
    const std::vector<Keyframe>& Keys() const;

private:
    std::shared_ptr<const std::vector<Keyframe>> _keys;
};

}  // namespace engine
