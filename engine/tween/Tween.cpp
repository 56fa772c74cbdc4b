/*
 * Creates tweens and carries out the calls made on their handles, while the state itself lives in
 * the TweenManager's slots. A factory takes a slot through TweenFactory::Make, then stores the end
 * value and any extras in it; the manager reads them when it advances the tween on a later frame.
 * Calls on a handle look the slot up again, so a handle whose tween is gone finds nothing and the
 * call has no effect. Loops, delay and start value are fixed once the tween starts, whereas ease,
 * curve, on-complete and link may still change while it runs.
 */
#include "engine/tween/Tween.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

#include <cmath>

namespace engine {
namespace {

// Converts a duration or a delay to ticks. NaN, infinite and negative input becomes 0, and a tween
// of 0 ticks writes its end value the first time it is advanced, since ApplyTween then uses u = 1.
Ticks DurationTicks(float seconds, const char* what) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        Log::Error("Tween: {} got the duration {}; it plays at once", what, seconds);
        return 0;
    }
    return SecondsToTicks(seconds);
}

}  // namespace

// --- handles ---

bool TweenHandle::IsActive() const {
    // Existing, unlike Current, does not create a manager, so asking about a handle has no side
    // effect on the world.
    TweenManager* m = TweenManager::Existing();
    const TweenManager::Slot* s = m ? m->Resolve(*this) : nullptr;
    // A dead slot still resolves until Compact frees it, hence the check of the state as well.
    return s && s->hot->state == TweenManager::State::Active;
}

void TweenHandle::Kill(bool complete) {
    TweenManager* m = TweenManager::Existing();
    TweenManager::Slot* s = m ? m->Resolve(*this) : nullptr;
    // Finish marks the slot dead before it runs the on-complete, so a Kill(true) from inside that
    // callback stops here and cannot run it twice.
    if (!s || s->hot->state != TweenManager::State::Active) return;
    m->KillSlot(_slot, complete);
}

float TweenHandle::Duration(bool includeLoops) const {
    TweenManager* m = TweenManager::Existing();
    const TweenManager::Slot* s = m ? m->Resolve(*this) : nullptr;
    if (!s || s->hot->state != TweenManager::State::Active) return 0.0f;
    if (!includeLoops) return static_cast<float>(TicksToSeconds(s->hot->duration));
    if (s->loops < 0) return -1.0f;
    // The multiplication is done in whole ticks, before the conversion: 3 loops of 50 ticks are
    // exactly 150.
    return static_cast<float>(TicksToSeconds(s->hot->duration * s->loops));
}

float TweenHandle::Elapsed() const {
    TweenManager* m = TweenManager::Existing();
    const TweenManager::Slot* s = m ? m->Resolve(*this) : nullptr;
    if (!s || s->hot->state != TweenManager::State::Active) return 0.0f;
    // The fast loop in Advance does not write `elapsed`, so the stored field can lag behind;
    // ElapsedOf is asked instead.
    return static_cast<float>(TicksToSeconds(m->ElapsedOf(*s)));
}

namespace {

// The slot of a handle that may still be set up: active and not yet started.
TweenManager::Slot* Settable(TweenManager::Slot* s, const char* what) {
    if (!s) return nullptr;
    // AddToSequence folds the delay and the loops into the item's start and length, so changing
    // them after joining would no longer agree with the timeline.
    if (s->started || s->hot->nested) {
        Log::Error("Tween: {} must be set before the tween starts or joins a sequence; ignored", what);
        return nullptr;
    }
    return s;
}

}  // namespace

void TweenHandle::SetEaseOf(Ease ease) {
    TweenManager* m = TweenManager::Existing();
    if (TweenManager::Slot* s = m ? m->Resolve(*this) : nullptr) {
        s->hot->ease = ease;
        // EaseOf prefers the curve while this flag is set, so it has to be cleared for the new
        // ease to count.
        s->useCurve = false;
        // The fast loop reads precomputed ease coefficients rather than `ease`, so a running tween
        // needs them refreshed.
        m->RefreshSimple(*s);
    }
}

void TweenHandle::SetCurveOf(const AnimationCurve& curve) {
    TweenManager* m = TweenManager::Existing();
    TweenManager::Slot* s = m ? m->Resolve(*this) : nullptr;
    if (!s) return;
    if (curve.Empty()) {
        Log::Error("Tween: an empty curve cannot serve as an ease; the ease stays {}", EaseName(s->hot->ease));
        return;
    }
    s->curve = curve;
    s->useCurve = true;
    // With a curve set the tween no longer qualifies for the fast loop; this moves a running one
    // to the general path.
    m->RefreshSimple(*s);
}

void TweenHandle::SetLoopsOf(int loops, LoopType type) {
    TweenManager* m = TweenManager::Existing();
    TweenManager::Slot* s = Settable(m ? m->Resolve(*this) : nullptr, "SetLoops");
    if (!s) return;
    // 0 becomes 1, and any negative count becomes -1, so -7 is stored as -1.
    s->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
    s->loopType = type;
}

void TweenHandle::SetDelayOf(float seconds) {
    TweenManager* m = TweenManager::Existing();
    TweenManager::Slot* s = Settable(m ? m->Resolve(*this) : nullptr, "SetDelay");
    if (!s) return;
    // `delayLeft` is what AdvanceRoot counts down; `delay` is what AddToSequence adds to the
    // item's start.
    s->delay = s->delayLeft = DurationTicks(seconds, "SetDelay");
}

void TweenHandle::OnCompleteOf(std::function<void()> callback) {
    TweenManager* m = TweenManager::Existing();
    // Replaces any callback set before; only one is held per tween.
    if (TweenManager::Slot* s = m ? m->Resolve(*this) : nullptr) s->onComplete = std::move(callback);
}

void TweenHandle::SetLinkOf(const Tracked& owner) {
    TweenManager* m = TweenManager::Existing();
    if (TweenManager::Slot* s = m ? m->Resolve(*this) : nullptr) {
        // The Ref is built from a non-const pointer, but the link is only used to see whether the
        // owner still exists.
        s->link = Ref<Tracked>(const_cast<Tracked*>(&owner));
        // An expired Ref reads as null just like one that was never set, so the flag tells Alive
        // which of the two it is.
        s->hasLink = true;
    }
}

// --- factories ---

namespace {

using Kind = TweenManager::Kind;

}  // namespace

class TweenFactory {
public:
    static Tween Make(TweenManager::Kind kind, Tracked* target, Transform* transform, float duration,
                      const char* what) {
        // Current creates the world's manager on first use, so null here means that there is no
        // world.
        TweenManager* m = TweenManager::Current();
        if (!m) {
            Log::Error("Tween: no world is running; {} not started", what);
            // A default handle has generation 0 and resolves to nothing, so settings chained onto
            // it do nothing.
            return {};
        }
        const std::uint32_t index = m->Allocate(kind);
        TweenManager::Slot& s = m->At(index);
        s.hot->duration = DurationTicks(duration, what);
        s.hot->transform = transform;
        // A sequence passes no target, which is why killing or counting by target does not find
        // it.
        if (target) {
            s.target = Ref<Tracked>(target);
            s.hasTarget = true;
        }
        Tween t;
        static_cast<TweenHandle&>(t) = m->HandleOf(index);
        return t;
    }
    // Null when Make failed; the factories then skip filling the slot and return the inactive
    // handle.
    static TweenManager::Slot* SlotOf(const TweenHandle& h) {
        TweenManager* m = TweenManager::Existing();
        return m ? m->Resolve(h) : nullptr;
    }
};

namespace {

// The tracked target is the GameObject; the raw Transform pointer says nothing about its own
// lifetime. The aliveness checks and kills by target therefore go through the object.
Tween MakeTransformTween(Kind kind, Transform& t, glm::vec4 to, float duration, const char* what,
                         int axis = 0) {
    Tween tween = TweenFactory::Make(kind, &t.gameObject(), &t, duration, what);
    if (TweenManager::Slot* s = TweenFactory::SlotOf(tween)) {
        TweenManager::SetTo(*s, to);
        // The axis indexes a glm::vec3, so callers pass 0 to 2.
        s->hot->axis = static_cast<std::uint8_t>(axis & 3);
    }
    return tween;
}

// Stored as x, y, z, w, the order in which the manager's ToQuat reads it back, while glm's
// quaternion constructor takes w first.
glm::vec4 Quat4(glm::quat q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace

Tween Tween::Move(Transform& t, glm::vec3 target, float duration) {
    return MakeTransformTween(Kind::Position, t, glm::vec4(target, 0.0f), duration, "Move");
}
Tween Tween::MoveX(Transform& t, float x, float duration) {
    return MakeTransformTween(Kind::PositionAxis, t, glm::vec4(x), duration, "MoveX", 0);
}
// The per-axis forms spread their one number over the whole vector because Write reads it from
// `to.x` whatever the axis: here `to.x` holds a y coordinate.
Tween Tween::MoveY(Transform& t, float y, float duration) {
    return MakeTransformTween(Kind::PositionAxis, t, glm::vec4(y), duration, "MoveY", 1);
}
Tween Tween::MoveZ(Transform& t, float z, float duration) {
    return MakeTransformTween(Kind::PositionAxis, t, glm::vec4(z), duration, "MoveZ", 2);
}
Tween Tween::MoveLocal(Transform& t, glm::vec3 target, float duration) {
    return MakeTransformTween(Kind::LocalPosition, t, glm::vec4(target, 0.0f), duration, "MoveLocal");
}
Tween Tween::MoveLocalX(Transform& t, float x, float duration) {
    return MakeTransformTween(Kind::LocalPositionAxis, t, glm::vec4(x), duration, "MoveLocalX", 0);
}
Tween Tween::MoveLocalY(Transform& t, float y, float duration) {
    return MakeTransformTween(Kind::LocalPositionAxis, t, glm::vec4(y), duration, "MoveLocalY", 1);
}
Tween Tween::MoveLocalZ(Transform& t, float z, float duration) {
    return MakeTransformTween(Kind::LocalPositionAxis, t, glm::vec4(z), duration, "MoveLocalZ", 2);
}
Tween Tween::Rotate(Transform& t, glm::quat target, float duration) {
    // Write blends with slerp, which expects unit quaternions.
    return MakeTransformTween(Kind::Rotation, t, Quat4(glm::normalize(target)), duration, "Rotate");
}
Tween Tween::Rotate(Transform& t, glm::vec3 eulerDegrees, float duration) {
    // The angles become an orientation first, so whole turns are lost: (0, 720, 0) aims at the
    // same orientation as (0, 0, 0). RotateBy keeps them.
    return Rotate(t, Transform::FromEuler(eulerDegrees), duration);
}
Tween Tween::RotateLocal(Transform& t, glm::quat target, float duration) {
    return MakeTransformTween(Kind::LocalRotation, t, Quat4(glm::normalize(target)), duration,
                              "RotateLocal");
}
Tween Tween::RotateLocal(Transform& t, glm::vec3 eulerDegrees, float duration) {
    return RotateLocal(t, Transform::FromEuler(eulerDegrees), duration);
}
Tween Tween::RotateBy(Transform& t, glm::vec3 eulerDegrees, float duration) {
    // Keeps the angles as degrees instead of a quaternion. Write scales them before converting, so
    // halfway through (0, -720, 0) the turn is (0, -360, 0).
    return MakeTransformTween(Kind::LocalRotateBy, t, glm::vec4(eulerDegrees, 0.0f), duration, "RotateBy");
}
Tween Tween::Scale(Transform& t, glm::vec3 target, float duration) {
    return MakeTransformTween(Kind::LocalScale, t, glm::vec4(target, 0.0f), duration, "Scale");
}
Tween Tween::Scale(Transform& t, float uniform, float duration) {
    return Scale(t, glm::vec3(uniform), duration);
}

namespace {

// For a punch `to` holds the offset, not an end value: Write adds it to the start value,
// multiplied by PunchWeight. The default vibrato of 10 gives 11 half-waves.
Tween MakePunch(Kind kind, Transform& t, glm::vec3 offset, float duration, int vibrato, float elasticity,
                const char* what) {
    Tween tween = MakeTransformTween(kind, t, glm::vec4(offset, 0.0f), duration, what);
    if (TweenManager::Slot* s = TweenFactory::SlotOf(tween)) {
        s->vibrato = vibrato < 0 ? 0 : vibrato;
        s->elasticity = elasticity < 0.0f ? 0.0f : (elasticity > 1.0f ? 1.0f : elasticity);
    }
    return tween;
}

// Runs before Make, so that a refused property takes no slot and leaves no half-filled tween in
// the manager.
template <class T>
bool CheckProperty(const Property<T>& p, const char* what) {
    if (p.Valid()) return true;
    Log::Error("Tween: {} needs both a getter and a setter; not started", what);
    return false;
}

}  // namespace

Tween Tween::PunchPosition(Transform& t, glm::vec3 offset, float duration, int vibrato, float elasticity) {
    return MakePunch(Kind::PunchPosition, t, offset, duration, vibrato, elasticity, "PunchPosition");
}
Tween Tween::PunchScale(Transform& t, glm::vec3 offset, float duration, int vibrato, float elasticity) {
    return MakePunch(Kind::PunchScale, t, offset, duration, vibrato, elasticity, "PunchScale");
}

// The owner is held weakly as the target and handed to the getter and setter at each access; there
// is no transform.
Tween Tween::To(Tracked& owner, Property<float> property, float target, float duration) {
    if (!CheckProperty(property, "To")) return {};
    Tween tween = TweenFactory::Make(Kind::Float, &owner, nullptr, duration, "To");
    if (TweenManager::Slot* s = TweenFactory::SlotOf(tween)) {
        s->floatProperty = property;
        TweenManager::SetTo(*s, glm::vec4(target));
    }
    return tween;
}
Tween Tween::To(Tracked& owner, Property<glm::vec3> property, glm::vec3 target, float duration) {
    if (!CheckProperty(property, "To")) return {};
    Tween tween = TweenFactory::Make(Kind::Vec3, &owner, nullptr, duration, "To");
    if (TweenManager::Slot* s = TweenFactory::SlotOf(tween)) {
        s->vec3Property = property;
        TweenManager::SetTo(*s, glm::vec4(target, 0.0f));
    }
    return tween;
}
Tween Tween::To(Tracked& owner, Property<glm::vec4> property, glm::vec4 target, float duration) {
    if (!CheckProperty(property, "To")) return {};
    Tween tween = TweenFactory::Make(Kind::Vec4, &owner, nullptr, duration, "To");
    if (TweenManager::Slot* s = TweenFactory::SlotOf(tween)) {
        s->vec4Property = property;
        TweenManager::SetTo(*s, target);
    }
    return tween;
}
Tween Tween::Color(Tracked& owner, Property<glm::vec4> color, glm::vec4 target, float duration) {
    return To(owner, color, target, duration);
}
Tween Tween::Fade(Tracked& owner, Property<glm::vec4> color, float alpha, float duration) {
    // The alpha kind reads the whole colour again at each write and replaces only `a`, which is
    // how changes to the other channels survive.
    if (!CheckProperty(color, "Fade")) return {};
    Tween tween = TweenFactory::Make(Kind::Alpha, &owner, nullptr, duration, "Fade");
    if (TweenManager::Slot* s = TweenFactory::SlotOf(tween)) {
        s->vec4Property = color;
        TweenManager::SetTo(*s, glm::vec4(alpha));
    }
    return tween;
}
Tween Tween::Fill(Tracked& owner, Property<float> fill, float target, float duration) {
    return To(owner, fill, target, duration);
}

Sequence Tween::NewSequence() {
    // The duration starts at 0 and grows as items are added. The manager passes over the sequence
    // in the frame it is made, which leaves time to fill it.
    Tween t = TweenFactory::Make(Kind::Sequence, nullptr, nullptr, 0.0f, "NewSequence");
    Sequence seq;
    static_cast<TweenHandle&>(seq) = t;
    return seq;
}

// Transform tweens are registered under the GameObject, so this also ends tweens made by `To` with
// that same object as the owner.
int Tween::Kill(const Transform& target, bool complete) { return Kill(target.gameObject(), complete); }
int Tween::Kill(const Tracked& target, bool complete) {
    TweenManager* m = TweenManager::Existing();
    return m ? m->KillTarget(target, complete) : 0;
}
int Tween::KillAll(bool complete) {
    TweenManager* m = TweenManager::Existing();
    return m ? m->KillEverything(complete) : 0;
}
int Tween::CountOf(const Transform& target) { return CountOf(target.gameObject()); }
int Tween::CountOf(const Tracked& target) {
    TweenManager* m = TweenManager::Existing();
    return m ? m->CountTarget(target) : 0;
}

namespace {

// Finds a slot that can still take a start value of the given type. An inactive handle is passed
// over silently, while a late call or a wrong kind is logged. Rotations and punches appear in none
// of the callers' lists. A tween that already sits in a sequence is accepted as long as it has not
// started.
TweenManager::Slot* FromSlot(const TweenHandle& h, std::initializer_list<Kind> kinds, const char* what) {
    TweenManager::Slot* s = TweenFactory::SlotOf(h);
    if (!s || s->hot->state != TweenManager::State::Active) return nullptr;
    if (s->started) {
        Log::Error("Tween: From({}) after the tween started; ignored", what);
        return nullptr;
    }
    for (Kind k : kinds)
        if (s->hot->kind == k) return s;
    Log::Error("Tween: From({}) does not fit this kind of tween; ignored", what);
    return nullptr;
}

}  // namespace

Tween& Tween::From(float value) {
    TweenManager::Slot* s = FromSlot(*this, {Kind::PositionAxis, Kind::LocalPositionAxis, Kind::Float, Kind::Alpha},
                                     "float");
    if (s) {
        TweenManager::SetFrom(*s, glm::vec4(value));
        // Makes Startup skip Capture, which would otherwise overwrite the given value with the
        // current one.
        s->fromSet = true;
        // Puts the target there now, even when a delay is still to run. FromSlot found the slot
        // through the same manager, so Existing is not null here.
        TweenManager::Existing()->WriteFrom(*s);
    }
    return *this;
}

Tween& Tween::From(glm::vec3 value) {
    TweenManager::Slot* s = FromSlot(*this, {Kind::Position, Kind::LocalPosition, Kind::LocalScale, Kind::Vec3},
                                     "vec3");
    if (s) {
        TweenManager::SetFrom(*s, glm::vec4(value, 0.0f));
        s->fromSet = true;
        TweenManager::Existing()->WriteFrom(*s);
    }
    return *this;
}

Tween& Tween::From(glm::vec4 value) {
    TweenManager::Slot* s = FromSlot(*this, {Kind::Vec4}, "vec4");
    if (s) {
        TweenManager::SetFrom(*s, value);
        s->fromSet = true;
        TweenManager::Existing()->WriteFrom(*s);
    }
    return *this;
}

}  // namespace engine
