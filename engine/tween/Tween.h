#pragma once
// Tweens: values that move from where they are to a target over game time, driven once per frame
// in the Tweens phase (after routines and delayed calls, before Late).
//
//   Tween::MoveLocalY(sponge, 3.0f, 0.03f);                       // default ease: out-quad
//   Tween::RotateBy(building, {0, -720, 0}, 2.5f).SetEase(curve).OnComplete([this] { ... });
//   Tween::Kill(slot.transform(), true);                          // complete a target's tweens
//
// A tween starts on the frame after the one it is made in, and takes its start value then (unless
// `From` gave one). Every tween holds its target weakly: once the target is destroyed the tween
// ends silently, without its callbacks. A finished or killed tween is gone; its handle then reads
// as inactive and every call on it does nothing. Handles are small values, cheap to copy, and
// never dangle.
//
// Time is the world's game time in whole ticks, so durations add up exactly: a sequence of 1,000
// steps ends on the frame its durations sum to, and the time a step overshoots by is carried into
// the next.
//
// Loops: `SetLoops(n)` plays n times; -1 (or any negative count) loops until killed. Restart loops
// jump back to the start value; incremental loops continue from the end value, so a -360 degree
// spin with incremental loops keeps turning. Completing an endless tween plays it to the end of
// its current loop.

#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Property.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>

namespace engine {

class Transform;
class Sequence;
class TweenManager;

enum class LoopType : unsigned char { Restart, Incremental };

/// What every tween and sequence handle can do. A default-constructed handle is inactive.
class TweenHandle {
public:
    /// True while the tween is waiting or running (not finished, killed, or dead with its target).
    bool IsActive() const;
    /// Stops the tween. With `complete`, it first jumps to its end state and runs the callbacks
    /// that were still due, in order (its own on-complete last).
    void Kill(bool complete = false);
    /// The same as `Kill(true)`.
    void Complete() { Kill(true); }
    /// Seconds of one loop, or of all loops (-1 for endless ones); 0 when inactive.
    float Duration(bool includeLoops = true) const;
    /// Seconds played so far, delay excluded; 0 when inactive.
    float Elapsed() const;

    /// Handles are equal when they name the same tween.
    bool operator==(const TweenHandle& other) const = default;

protected:
    friend class TweenManager;
    friend class TweenFactory;
    friend class SequenceBuilder;
    void SetEaseOf(Ease ease);
    void SetCurveOf(const AnimationCurve& curve);
    void SetLoopsOf(int loops, LoopType type);
    void SetDelayOf(float seconds);
    void OnCompleteOf(std::function<void()> callback);
    void SetLinkOf(const Tracked& owner);

    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;  // 0: never a live tween
    std::uint32_t _manager = 0;
};

/// The settings shared by tweens and sequences; each returns the handle for chaining.
template <class Self>
class TweenSettings : public TweenHandle {
public:
    /// The ease over the whole duration (of the tween, or of the whole sequence).
    Self& SetEase(Ease ease) { SetEaseOf(ease); return self(); }
    /// An authored curve as the ease, evaluated over its key span (see AnimationCurve). An empty
    /// curve is refused with a logged error and the ease stays as it was.
    Self& SetEase(const AnimationCurve& curve) { SetCurveOf(curve); return self(); }
    /// Plays `loops` times (negative: without end). Set before the tween starts.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) { SetLoopsOf(loops, type); return self(); }
    /// Waits `seconds` of game time before starting. Set before the tween starts.
    Self& SetDelay(float seconds) { SetDelayOf(seconds); return self(); }
    /// Runs `callback` once, when the last loop has played (or on completion by `Kill(true)`).
    Self& OnComplete(std::function<void()> callback) { OnCompleteOf(std::move(callback)); return self(); }
    /// Ends the tween silently when `owner` is destroyed. Link a sequence whose callbacks reach
    /// into a component to that component.
    Self& SetLink(const Tracked& owner) { SetLinkOf(owner); return self(); }
    /// Tweens play as soon as they are made; kept so that call sites read as intended.
    Self& Play() { return self(); }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenSettings<Tween> {
public:
    using TweenHandle::Kill;

    // --- transforms (the object's own tweens, killed by `Kill(transform)`) ---
    /// World position to `target`.
    static Tween Move(Transform& t, glm::vec3 target, float duration);
    static Tween MoveX(Transform& t, float x, float duration);
    static Tween MoveY(Transform& t, float y, float duration);
    static Tween MoveZ(Transform& t, float z, float duration);
    /// Local position to `target`; the per-axis forms leave the other axes to whoever moves them.
    static Tween MoveLocal(Transform& t, glm::vec3 target, float duration);
    static Tween MoveLocalX(Transform& t, float x, float duration);
    static Tween MoveLocalY(Transform& t, float y, float duration);
    static Tween MoveLocalZ(Transform& t, float z, float duration);
    /// World rotation to `target`, the shortest way.
    static Tween Rotate(Transform& t, glm::quat target, float duration);
    /// World rotation to Euler angles (degrees, z then x then y), the shortest way.
    static Tween Rotate(Transform& t, glm::vec3 eulerDegrees, float duration);
    /// Local rotation to `target`, the shortest way.
    static Tween RotateLocal(Transform& t, glm::quat target, float duration);
    static Tween RotateLocal(Transform& t, glm::vec3 eulerDegrees, float duration);
    /// Turns by `eulerDegrees` added to the current local rotation, about the object's own axes:
    /// every degree counts, so (0, -720, 0) turns twice.
    static Tween RotateBy(Transform& t, glm::vec3 eulerDegrees, float duration);
    /// Local scale to `target` (or to `uniform` on all three axes).
    static Tween Scale(Transform& t, glm::vec3 target, float duration);
    static Tween Scale(Transform& t, float uniform, float duration);
    /// A damped back-and-forth of the local position by up to `offset` that returns exactly to
    /// where it started; the formula is in Punch.h. Punches play on linear time unless given an
    /// ease.
    static Tween PunchPosition(Transform& t, glm::vec3 offset, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    /// The same on the local scale.
    static Tween PunchScale(Transform& t, glm::vec3 offset, float duration, int vibrato = 10,
                            float elasticity = 1.0f);

    // --- values of other objects, through a getter and a setter (see Property.h) ---
    static Tween To(Tracked& owner, Property<float> property, float target, float duration);
    static Tween To(Tracked& owner, Property<glm::vec3> property, glm::vec3 target, float duration);
    static Tween To(Tracked& owner, Property<glm::vec4> property, glm::vec4 target, float duration);
    /// A colour (r, g, b, a) to `target`.
    static Tween Color(Tracked& owner, Property<glm::vec4> color, glm::vec4 target, float duration);
    /// Only the alpha of a colour, to `alpha`; the other channels stay as others set them.
    static Tween Fade(Tracked& owner, Property<glm::vec4> color, float alpha, float duration);
    /// An image's fill fraction to `fill`.
    static Tween Fill(Tracked& owner, Property<float> fill, float target, float duration);

    /// An empty sequence, to be filled before the next frame.
    static Sequence NewSequence();

    /// Ends every tween whose target is `target` (sequences are ended through their handles).
    /// With `complete` each first jumps to its end and runs its due callbacks. Returns how many.
    static int Kill(const Transform& target, bool complete = false);
    static int Kill(const Tracked& target, bool complete = false);
    /// Ends every tween and sequence of the current world.
    static int KillAll(bool complete = false);
    /// How many tweens are running on `target`.
    static int CountOf(const Transform& target);
    static int CountOf(const Tracked& target);

    /// Starts from `value` instead of the current value, and puts the target there at once.
    /// For per-axis, float and alpha tweens.
    Tween& From(float value);
    /// For position, scale and vec3 tweens.
    Tween& From(glm::vec3 value);
    /// For colour and vec4 tweens.
    Tween& From(glm::vec4 value);

private:
    friend class TweenManager;
};

}  // namespace engine
