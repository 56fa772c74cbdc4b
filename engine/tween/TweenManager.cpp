/*
 * Runs tweens and sequences from pooled slots, once per frame. Advance walks the list of roots: a
 * plain local move is computed inline from its hot record, while other tweens go through
 * AdvanceRoot, which handles delay and start-up and then has Goto write the value for a time. Goto
 * recurses through sequences, whose children are driven by their parent and not by the frame loop.
 * Ending a tween marks its slot dead, and Compact recycles it later, once no tween code is on the
 * stack. Callbacks may start or kill tweens at many points, so code re-checks the root after
 * running one.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Guard.h"
#include "engine/log/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Punch.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr Ticks kForever = std::numeric_limits<Ticks>::max();

// The manager found last, so that starting a tween does not search the world's systems. Cleared
// by the manager's destructor, so it never outlives its world.
TweenManager* g_cached = nullptr;
World* g_cachedWorld = nullptr;
// Starts at 1 because a default handle carries manager 0, which therefore matches no manager. The
// serial also tells apart handles made by managers of different worlds.
std::uint32_t g_nextSerial = 1;

glm::vec4 FromQuat(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToQuat(glm::vec4 v) { return glm::quat(v.w, v.x, v.y, v.z); }

// Exact at both ends (a + (b - a) * 1 can miss b by a rounding step).
template <class V>
V Mix(V a, V b, float f) {
    return a * (1.0f - f) + b * f;
}

// The loop a time falls in and the position inside it. The end of a loop belongs to that loop,
// so a tween that has just finished loop k shows its end, not the start of loop k + 1.
struct LoopPosition {
    int loop;
    Ticks position;
};

// With a duration of 100 and 3 loops, time 250 gives loop 2 at 50, time 100 gives loop 0 at 100,
// and time 300 gives loop 2 at 100. A negative count skips the end test and keeps counting loops.
// Zero duration returns early, before the division.
LoopPosition Locate(Ticks duration, int loops, Ticks time) {
    if (duration <= 0) return {0, 0};
    if (loops >= 0 && time >= duration * loops) return {loops - 1, duration};
    Ticks k = time / duration;
    Ticks pos = time - k * duration;
    if (pos == 0 && k > 0) {
        --k;
        pos = duration;
    }
    return {static_cast<int>(std::min<Ticks>(k, std::numeric_limits<int>::max())), pos};
}

// A whole number of turns of a rotation, without repeated multiplication.
glm::quat Power(glm::quat q, int n) {
    if (n == 0) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const float angle = glm::angle(q);
    if (angle == 0.0f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(angle * static_cast<float>(n), glm::axis(q));
}

}  // namespace

TweenManager::TweenManager(World& world) : _world(&world), _serial(g_nextSerial++) {}

TweenManager::~TweenManager() {
    if (g_cached == this) {
        g_cached = nullptr;
        g_cachedWorld = nullptr;
    }
}

// Finds the current world's manager without creating one, so asking about or killing tweens need
// not add a system. The cache counts only while the same world is current.
TweenManager* TweenManager::Existing() {
    World* w = World::Current();
    if (!w) return nullptr;
    if (w == g_cachedWorld && g_cached) return g_cached;
    TweenManager* m = w->GetSystem<TweenManager>();
    if (m) {
        g_cachedWorld = w;
        g_cached = m;
    }
    return m;
}

TweenManager* TweenManager::Current() {
    if (TweenManager* m = Existing()) return m;
    World* w = World::Current();
    if (!w) return nullptr;
    TweenManager& m = w->AddSystem<TweenManager>(FramePhase::Tweens, *w);
    g_cachedWorld = w;
    g_cached = &m;
    return &m;
}

int TweenManager::ActiveCount() const { return _alive; }

// Adds one block of slots and a matching block of hot records. Existing blocks stay where they
// are, so Slot and Hot references survive growth; only the vectors of block pointers may move,
// which is why Advance fetches their storage again after callbacks.
void TweenManager::Grow() {
    const auto first = Capacity();
    _blocks.push_back(std::make_unique<std::array<Slot, kBlockSize>>());
    _hotBlocks.push_back(std::make_unique<std::array<Hot, kBlockSize>>());
    for (std::uint32_t i = 0; i < kBlockSize; ++i) {
        Slot& s = (*_blocks.back())[i];
        s.hot = &(*_hotBlocks.back())[i];
        s.index = first + i;
    }
    _free.reserve(_free.size() + kBlockSize);
    // Pushed highest first so that new slots are handed out in ascending order.
    for (std::uint32_t i = kBlockSize; i-- > 0;) _free.push_back(first + i);
    _roots.reserve(Capacity());
}

void TweenManager::Reserve(std::size_t count) {
    while (Capacity() < count) Grow();
    _roots.reserve(Capacity());
}

// Takes a free slot and resets what its last user left behind, except the generation, which
// FreeSlot has already advanced so that old handles no longer match. The slot joins the end of the
// roots, even if it is later placed in a sequence.
std::uint32_t TweenManager::Allocate(Kind kind) {
    if (_free.empty()) Grow();
    const std::uint32_t index = _free.back();
    _free.pop_back();
    Slot& s = At(index);
    s.hot->state = State::Active;
    s.hot->kind = kind;
    s.hot->axis = 0;
    s.hot->simple = false;
    s.hot->invDuration = 0.0f;
    s.loopType = LoopType::Restart;
    s.hot->ease = Ease::Unset;
    s.hot->nested = false;
    s.started = s.hasTarget = s.hasLink = s.useCurve = s.fromSet = false;
    s.loops = 1;
    s.createdFrame = _world->Clock().frame;
    s.delayLeft = s.hot->duration = s.hot->origin = s.elapsed = s.delay = s.lastStart = 0;
    s.hot->transform = nullptr;
    s.target.Reset();
    s.link.Reset();
    SetFrom(s, glm::vec4(0.0f));
    SetTo(s, glm::vec4(0.0f));
    s.vibrato = 0;
    s.elasticity = 0.0f;
    s.loopIndex = 0;
    s.parent = kNoSlot;
    s.floatProperty = {};
    s.vec3Property = {};
    s.vec4Property = {};
    s.curve = AnimationCurve();
    s.onComplete = nullptr;
    s.items.clear();
    _roots.push_back(index);
    ++_alive;
    return index;
}

TweenHandle TweenManager::HandleOf(std::uint32_t index) const {
    TweenHandle h;
    h._slot = index;
    h._generation = At(index).generation;
    h._manager = _serial;
    return h;
}

// A handle resolves when its manager, slot range and generation all match. A dead slot that has
// not been recycled still resolves, so code that needs a running tween must test the state too.
TweenManager::Slot* TweenManager::Resolve(const TweenHandle& h) {
    if (h._manager != _serial || h._slot >= Capacity()) return nullptr;
    Slot& s = At(h._slot);
    return (s.generation == h._generation && s.hot->state != State::Free) ? &s : nullptr;
}

const TweenManager::Slot* TweenManager::Resolve(const TweenHandle& h) const {
    return const_cast<TweenManager*>(this)->Resolve(h);
}

bool TweenManager::Alive(const Slot& s) const {
    if (s.hasTarget && !s.target.Get()) return false;
    if (s.hasLink && !s.link.Get()) return false;
    return true;
}

// Tells whether the root that started this pass is still the same active tween. The generation
// guards against the slot having been reused for another one.
bool TweenManager::Running(const Run& run) const {
    const Slot& s = At(run.root);
    return s.hot->state == State::Active && s.generation == run.generation;
}

Ticks TweenManager::FullDuration(const Slot& s) {
    if (s.loops < 0) return kForever;
    return s.hot->duration * s.loops;
}

// Holds _busy up during the callback, so a kill made inside it can mark slots dead but cannot
// recycle those the callers still refer to.
void TweenManager::Invoke(const std::function<void()>& callback) {
    if (!callback) return;
    ++_busy;
    Guarded([] { return "a tween callback"; }, callback);
    --_busy;
}

// --- the frame ---

void TweenManager::OnFrame() { Advance(_world->Clock().delta, _world->Clock().frame); }

// Moves the manager's time on by delta and plays every root that is due. Targets are verified
// before the loop, and again after callbacks, because the fast path uses its transform pointer
// without checking it. _busy keeps Compact from shifting the list while it is being walked.
void TweenManager::Advance(Ticks delta, std::int64_t frame) {
    ++_busy;
    _now += delta;
    const Ticks now = _now;
    // Targets are checked only when some tracked object has ended since they all last were: in
    // the steady state no tween touches its target's lifetime token.
    VerifyTargets();
    // Local copies of the lists' storage: game code (callbacks) may grow them, so they are taken
    // again after anything that can run it.
    const std::uint32_t* roots = _roots.data();
    std::size_t count = _roots.size();
    const std::unique_ptr<std::array<Hot, kBlockSize>>* blocks = _hotBlocks.data();
    auto resync = [&] {
        VerifyTargets();
        roots = _roots.data();
        count = _roots.size();
        blocks = _hotBlocks.data();
    };
    // Tweens started by callbacks during this loop are appended and skipped: they were made in
    // this frame.
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = roots[i];
        Hot& h = (*blocks[index >> kBlockBits])[index & (kBlockSize - 1)];
        // Bury clears this flag, so a killed tween cannot take the fast path and falls to the
        // state test below.
        if (h.simple) {
            // The common case, inline, branch-free and on the hot line only: a plain local move.
            // A simple tween has started, so it was not made in this frame.
            Ticks e = now - h.origin;
            const bool done = e >= h.duration;
            if (done) e = h.duration;
            // The last step uses exactly 1 instead of a rounded product, so the move lands on its
            // target.
            const float u = done ? 1.0f : static_cast<float>(e) * h.invDuration;
            h.transform->SetLocalPosition(Mix(h.from, h.to, u * (h.easeA + h.easeB * u)));
            if (done) [[unlikely]] {
                Finish(index);
                resync();
            }
            continue;
        }
        if (h.state != State::Active || h.nested) continue;
        if (!Alive(At(index))) {
            Bury(At(index));
            continue;
        }
        // Roots before _freshFrom were already listed at the end of the last pass, so the creation
        // frame in the cold slot is read only for later ones. A tween made earlier in this same
        // frame waits for the next.
        if (i >= _freshFrom && At(index).createdFrame == frame) continue;
        AdvanceRoot(index, delta);
        resync();
    }
    --_busy;
    Compact();
    _freshFrom = _roots.size();
}

// Buries roots whose target or link has ended. Nested tweens are left to RunSpan, which drops them
// when it reaches them. Burying only marks the slot, so the list can be walked meanwhile.
void TweenManager::VerifyTargets() {
    const std::uint64_t ended = Tracked::EndedCount();
    if (ended == _verifiedEnded) return;
    for (const std::uint32_t index : _roots) {
        Slot& s = At(index);
        if (s.hot->state == State::Active && !s.hot->nested && !Alive(s)) Bury(s);
    }
    _verifiedEnded = ended;
}

// Spends the frame's time on the delay first and plays with the rest: a delay of 3 and a delta of
// 5 leave 2 ticks of motion. Start-up waits until the delay is used up, so the start value is read
// then.
void TweenManager::AdvanceRoot(std::uint32_t index, Ticks delta) {
    Slot& s = At(index);
    if (s.delayLeft > 0) {
        const Ticks wait = std::min(delta, s.delayLeft);
        s.delayLeft -= wait;
        delta -= wait;
        if (s.delayLeft > 0) return;
    }
    if (!s.started) Startup(s);
    const Ticks full = FullDuration(s);
    // Compares the time left with delta instead of adding first, because full is the largest Ticks
    // value for endless tweens and must not be passed. With full 90, elapsed 80 and delta 16, the
    // 10 left are fewer than 16, so elapsed becomes 90.
    s.elapsed = (full - s.elapsed <= delta) ? full : s.elapsed + delta;
    const Run run{index, s.generation};
    if (!Goto(index, s.elapsed, 0, run)) return;
    if (s.elapsed >= full) {
        if (Running(run)) Finish(index);
    } else if (Running(run)) {
        RefreshSimple(s);  // a plain tween goes on in the fast loop from its next frame
    }
}

// Runs once, just before the first value is written. It fixes what later steps rely on: the
// inverse duration, a finite loop count for zero durations, sorted sequence items, a concrete ease
// and the start value. The caller must have checked that the target is alive.
void TweenManager::Startup(Slot& s) {
    s.started = true;
    s.hot->invDuration = s.hot->duration > 0 ? static_cast<float>(1.0 / static_cast<double>(s.hot->duration)) : 0.0f;
    if (s.hot->duration <= 0 && s.loops < 0) {
        Log::Warning("Tween: an endless loop of zero duration plays once");
        s.loops = 1;
    }
    if (s.hot->kind == Kind::Sequence) {
        // Stable insertion sort: items are mostly appended in order already, and this allocates
        // nothing (std::stable_sort may).
        auto& items = s.items;
        for (std::size_t i = 1; i < items.size(); ++i) {
            // The strict comparison leaves items with equal start times in the order they were
            // added.
            for (std::size_t j = i; j > 0 && items[j - 1].start > items[j].start; --j)
                std::swap(items[j - 1], items[j]);
        }
        return;
    }
    if (s.hot->ease == Ease::Unset) {
        const bool punch = s.hot->kind == Kind::PunchPosition || s.hot->kind == Kind::PunchScale;
        s.hot->ease = punch ? Ease::Linear : Ease::OutQuad;
    }
    if (!s.fromSet) Capture(s);
}

// Decides whether the tween may use Advance's fast path. That path does not update s.elapsed, so
// it is brought up to date first. The origin then stands for the progress: at _now 500 with 40
// elapsed it is 460, and at 516 the tween has played 56.
void TweenManager::RefreshSimple(Slot& s) {
    Hot& h = *s.hot;
    s.elapsed = ElapsedOf(s);
    const bool quadratic = h.ease == Ease::Linear || h.ease == Ease::InQuad || h.ease == Ease::OutQuad;
    h.simple = h.state == State::Active && s.started && !h.nested && s.loops == 1 && s.delayLeft == 0 &&
               !s.useCurve && quadratic && h.kind == Kind::LocalPosition;
    if (!h.simple) return;
    h.origin = _now - s.elapsed;
    // Coefficients of u * (A + B * u). At u = 0.5, out-quad gives 0.5 * (2 - 0.5) = 0.75, in-quad
    // 0.25 and linear 0.5; all three give exactly 1 at u = 1.
    h.easeA = h.ease == Ease::Linear ? 1.0f : h.ease == Ease::OutQuad ? 2.0f : 0.0f;
    h.easeB = h.ease == Ease::Linear ? 0.0f : h.ease == Ease::OutQuad ? -1.0f : 1.0f;
}

// Reads the current value as the start. Single-number kinds fill only x, and a punch stores its
// rest value here while `to` holds the offset. Target pointers are used unchecked, so the target
// must be alive.
void TweenManager::Capture(Slot& s) {
    Transform* t = s.hot->transform;
    switch (s.hot->kind) {
        case Kind::Position: SetFrom(s, glm::vec4(t->Position(), 0.0f)); break;
        case Kind::LocalPosition:
        case Kind::PunchPosition: SetFrom(s, glm::vec4(t->LocalPosition(), 0.0f)); break;
        case Kind::PositionAxis: s.hot->from.x = t->Position()[s.hot->axis]; break;
        case Kind::LocalPositionAxis: s.hot->from.x = t->LocalPosition()[s.hot->axis]; break;
        case Kind::LocalScale:
        case Kind::PunchScale: SetFrom(s, glm::vec4(t->LocalScale(), 0.0f)); break;
        case Kind::Rotation: SetFrom(s, FromQuat(t->Rotation())); break;
        case Kind::LocalRotation:
        case Kind::LocalRotateBy: SetFrom(s, FromQuat(t->LocalRotation())); break;
        case Kind::Float: s.hot->from.x = s.floatProperty.get(*s.target.Get()); break;
        case Kind::Vec3: SetFrom(s, glm::vec4(s.vec3Property.get(*s.target.Get()), 0.0f)); break;
        case Kind::Vec4: SetFrom(s, s.vec4Property.get(*s.target.Get())); break;
        case Kind::Alpha: s.hot->from.x = s.vec4Property.get(*s.target.Get()).a; break;
        case Kind::Sequence: break;
    }
}

float TweenManager::EaseOf(const Slot& s, float u) const {
    if (s.useCurve) return s.curve.EvaluateNormalized(std::clamp(u, 0.0f, 1.0f));
    Ease e = s.hot->ease;
    if (e == Ease::Unset) {
        const bool linearByDefault =
            s.hot->kind == Kind::Sequence || s.hot->kind == Kind::PunchPosition || s.hot->kind == Kind::PunchScale;
        e = linearByDefault ? Ease::Linear : Ease::OutQuad;
    }
    return EaseValue(e, u);
}

// Puts a tween or sequence at a time on its own timeline. False means a callback ended the root,
// and callers must then stop at once. The increments are whole loops already played by enclosing
// incremental sequences.
bool TweenManager::Goto(std::uint32_t index, Ticks time, int increments, const Run& run) {
    Slot& s = At(index);
    if (s.hot->kind == Kind::Sequence) return ApplySequence(index, time, increments, run);
    ApplyTween(s, time, increments);
    return true;
}

void TweenManager::ApplyTween(Slot& s, Ticks time, int increments) {
    LoopPosition lp;
    if (s.loops == 1 && time <= s.hot->duration) {
        lp = {0, time};  // the common case, without a division
    } else {
        lp = Locate(s.hot->duration, s.loops, time);
    }
    const float u = s.hot->duration > 0
                        ? static_cast<float>(static_cast<double>(lp.position) / static_cast<double>(s.hot->duration))
                        : 1.0f;
    // Own loops and the enclosing sequence's loops add up. With duration 100, three incremental
    // loops and time 250, u is 0.5 and n is 2.
    const int n = increments + (s.loopType == LoopType::Incremental ? lp.loop : 0);
    Write(s, EaseOf(s, u), n);
}

void TweenManager::Write(Hot& h, Slot& s, float e, int n) {
    Transform* t = h.transform;
    const float f = e + static_cast<float>(n);
    auto value3 = [&] {
        const glm::vec3 a(h.from), b(h.to);
        // Without increments Mix hits both ends exactly. With them the value goes on past the
        // target: from 0 to 10 with n = 2 and e = 0.5 gives 10 * 2.5 = 25.
        return n == 0 ? Mix(a, b, e) : a + (b - a) * f;
    };
    auto value1 = [&] { return n == 0 ? Mix(h.from.x, h.to.x, e) : h.from.x + (h.to.x - h.from.x) * f; };
    switch (h.kind) {
        case Kind::Position: t->SetPosition(value3()); break;
        case Kind::LocalPosition: t->SetLocalPosition(value3()); break;
        case Kind::PositionAxis: {
            glm::vec3 p = t->Position();
            p[h.axis] = value1();
            t->SetPosition(p);
            break;
        }
        case Kind::LocalPositionAxis: {
            glm::vec3 p = t->LocalPosition();
            p[h.axis] = value1();
            t->SetLocalPosition(p);
            break;
        }
        case Kind::LocalScale: t->SetLocalScale(value3()); break;
        case Kind::Rotation:
        case Kind::LocalRotation: {
            const glm::quat a = ToQuat(From4(s)), b = ToQuat(To4(s));
            glm::quat q = e == 0.0f ? a : e == 1.0f ? b : glm::slerp(a, b, e);
            // Puts n full loop turns in front of the current one: from 0 to 90 degrees about one
            // axis with n = 2 and e = 0.5 gives 180 + 45 = 225 degrees.
            if (n != 0) q = Power(b * glm::inverse(a), n) * q;
            if (h.kind == Kind::Rotation)
                t->SetRotation(q);
            else
                t->SetLocalRotation(q);
            break;
        }
        case Kind::LocalRotateBy:
            // Here `to` holds Euler degrees, not a quaternion. They are scaled before conversion,
            // so whole turns are kept: -720 at f = 0.25 is -180 degrees.
            t->SetLocalRotation(ToQuat(From4(s)) * Transform::FromEuler(h.to * f));
            break;
        case Kind::PunchPosition:
        case Kind::PunchScale: {
            const float w = PunchWeight(e, s.vibrato, s.elasticity);
            const glm::vec3 v = glm::vec3(h.from) + glm::vec3(h.to) * w;
            if (h.kind == Kind::PunchPosition)
                t->SetLocalPosition(v);
            else
                t->SetLocalScale(v);
            break;
        }
        case Kind::Float: s.floatProperty.set(*s.target.Get(), value1()); break;
        case Kind::Vec3: s.vec3Property.set(*s.target.Get(), value3()); break;
        case Kind::Vec4:
            {
            const glm::vec4 a = From4(s), b = To4(s);
            s.vec4Property.set(*s.target.Get(), n == 0 ? Mix(a, b, e) : a + (b - a) * f);
        }
            break;
        case Kind::Alpha: {
            // Reads the colour afresh at each write, so changes others make to the remaining
            // channels are kept.
            glm::vec4 c = s.vec4Property.get(*s.target.Get());
            c.a = value1();
            s.vec4Property.set(*s.target.Get(), c);
            break;
        }
        case Kind::Sequence: break;
    }
}

void TweenManager::WriteFrom(Slot& s) {
    if (Alive(s)) Write(s, 0.0f, 0);
}

// Plays each loop that ended since the last call through to its end, so that none of its callbacks
// is skipped, and then the current one up to its position. With duration 100 and loopIndex 0, time
// 250 plays two full loops, rewinding after each, and then 50 ticks of the third.
bool TweenManager::ApplySequence(std::uint32_t index, Ticks time, int increments, const Run& run) {
    Slot& s = At(index);
    const LoopPosition lp = Locate(s.hot->duration, s.loops, time);
    const int incremental = s.loopType == LoopType::Incremental ? 1 : 0;
    while (s.loopIndex < lp.loop) {
        if (!RunSpan(index, s.hot->duration, increments + incremental * s.loopIndex, run)) return false;
        ++s.loopIndex;
        // Incremental loops only make their items due again; writing start values would undo the
        // progress that the increments carry forward.
        Rewind(s, s.loopType == LoopType::Restart);
    }
    return RunSpan(index, lp.position, increments + incremental * lp.loop, run);
}

bool TweenManager::RunSpan(std::uint32_t index, Ticks position, int increments, const Run& run) {
    Slot& s = At(index);
    Ticks at = position;
    if (s.hot->duration > 0 && (s.useCurve || (s.hot->ease != Ease::Unset && s.hot->ease != Ease::Linear))) {
        const double u = static_cast<double>(position) / static_cast<double>(s.hot->duration);
        // The sequence's ease bends its clock, not its children's values: with in-quad and
        // duration 200, position 100 plays the items at 200 * 0.25 = 50.
        at = std::llround(static_cast<double>(EaseOf(s, static_cast<float>(u))) * static_cast<double>(s.hot->duration));
    }
    // The items' vector does not change once the sequence has started, and slots are not
    // recycled while tween code runs, so these references hold across callbacks.
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        Item& item = s.items[i];
        // Relies on the sort done in Startup: no later item can be due either.
        if (item.start > at) break;
        if (item.done) continue;
        if (item.slot == kNoSlot) {
            // Marked before the callback runs, so if the callback completes this sequence, the
            // inner pass does not run the same item again.
            item.done = true;
            Invoke(item.callback);
            if (!Running(run)) return false;
            continue;
        }
        Slot& child = At(item.slot);
        if (child.hot->state != State::Active || !Alive(child)) {
            Bury(child);
            item.done = true;
            continue;
        }
        if (!child.started) Startup(child);
        // Clamped to the item's length, so a tween that a long frame jumps over still gets its end
        // value. With at 50, start 30 and length 10, local is 10 and the item finishes.
        const Ticks local = std::min(at - item.start, item.length);
        if (!Goto(item.slot, local, increments, run)) return false;
        if (local >= item.length) {
            item.done = true;
            Invoke(child.onComplete);
            if (!Running(run)) return false;
        }
    }
    return true;
}

// Back to the start of a loop: every item due again; with `values`, every tween that has run back
// at its start value, latest first, so that the earliest tween's start wins on a shared target.
void TweenManager::Rewind(Slot& seq, bool values) {
    for (std::size_t i = seq.items.size(); i-- > 0;) {
        Item& item = seq.items[i];
        item.done = false;
        if (item.slot == kNoSlot) continue;
        Slot& child = At(item.slot);
        if (child.hot->state != State::Active || !child.started || !Alive(child)) continue;
        if (child.hot->kind == Kind::Sequence) {
            // A nested sequence keeps its own loop count, so it must start from zero again along
            // with its items.
            child.loopIndex = 0;
            Rewind(child, values);
        } else if (values) {
            Write(child, EaseOf(child, 0.0f), 0);
        }
    }
}

// Buries the tween before its on-complete runs, so a kill or completion called from there finds it
// ended and cannot run the callback twice. The slot keeps the callback until Compact recycles it.
void TweenManager::Finish(std::uint32_t index) {
    Slot& s = At(index);
    Bury(s);
    Invoke(s.onComplete);
}

// Jumps a root to its end state, running what is still due on the way, and drops any remaining
// delay. Elapsed time is refreshed while the tween still counts as simple, and the full duration
// is read after Startup because that may change the loop count.
void TweenManager::CompleteSlot(std::uint32_t index) {
    Slot& s = At(index);
    if (s.hot->state != State::Active) return;
    if (s.hot->nested) {
        Log::Warning("Tween: a tween inside a sequence completes with its sequence; killed instead");
        Bury(s);
        return;
    }
    if (!Alive(s)) {
        Bury(s);
        return;
    }
    ++_busy;
    s.elapsed = ElapsedOf(s);
    s.hot->simple = false;
    s.delayLeft = 0;
    if (!s.started) Startup(s);
    Ticks end = FullDuration(s);
    // An endless tween ends with its current loop: duration 100 and elapsed 250 give loop 2, so it
    // plays to 300. At exactly 200 it is still in loop 1 and stays at 200.
    if (end == kForever) end = (Locate(s.hot->duration, -1, s.elapsed).loop + 1) * s.hot->duration;
    s.elapsed = end;
    const Run run{index, s.generation};
    if (Goto(index, end, 0, run) && Running(run)) Finish(index);
    --_busy;
}

void TweenManager::KillSlot(std::uint32_t index, bool complete) {
    if (complete) {
        CompleteSlot(index);
        return;
    }
    Bury(At(index));
}

// Holds _busy so that completion callbacks cannot compact the list being indexed. Entries are read
// by index because callbacks may grow the vector, and tweens such a callback has already ended are
// passed over without being counted.
int TweenManager::KillTarget(const Tracked& target, bool complete) {
    ++_busy;
    int count = 0;
    const std::size_t n = _roots.size();  // not the tweens that completion callbacks start
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t index = _roots[i];
        Slot& s = At(index);
        if (s.hot->state != State::Active || s.hot->nested || !s.hasTarget || s.target.Get() != &target) continue;
        KillSlot(index, complete);
        ++count;
    }
    --_busy;
    Compact();
    return count;
}

int TweenManager::KillEverything(bool complete) {
    ++_busy;
    int count = 0;
    const std::size_t n = _roots.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t index = _roots[i];
        Slot& s = At(index);
        if (s.hot->state != State::Active || s.hot->nested) continue;
        KillSlot(index, complete);
        ++count;
    }
    --_busy;
    Compact();
    return count;
}

int TweenManager::CountTarget(const Tracked& target) const {
    int count = 0;
    for (const std::uint32_t index : _roots) {
        const Slot& s = At(index);
        if (s.hot->state == State::Active && !s.hot->nested && s.hasTarget && s.target.Get() == &target) ++count;
    }
    return count;
}

// Hands the child to the sequence, turning its delay into part of its start: at 30 with delay 5
// and length 20, it starts at 35 and the sequence lasts at least to 55. An endless child is cut to
// one loop first, as its length would otherwise be kForever and overflow that sum.
bool TweenManager::AddToSequence(std::uint32_t seq, std::uint32_t child, Ticks at) {
    Slot& s = At(seq);
    Slot& c = At(child);
    if (c.loops < 0) {
        Log::Warning("Sequence: an endless tween inside a sequence plays once");
        c.loops = 1;
    }
    Item item;
    item.start = at + c.delay;
    item.length = FullDuration(c);
    item.slot = child;
    c.delay = c.delayLeft = 0;
    c.hot->nested = true;
    c.parent = seq;
    _dirty = true;  // the child leaves the list of roots
    s.lastStart = item.start;
    s.hot->duration = std::max(s.hot->duration, item.start + item.length);
    s.items.push_back(std::move(item));
    return true;
}

// Only marks the slot. Its contents stay readable for code further up the stack, and Compact gives
// it back later; a nested slot is returned together with its sequence.
void TweenManager::Bury(Slot& s) {
    s.hot->state = State::Dead;
    s.hot->simple = false;
    _dirty = true;
}

// Closes gaps in the roots, keeping their order, and recycles dead ones. It does nothing while
// tween code is running, since that code holds slot references and list positions.
void TweenManager::Compact() {
    if (_busy > 0 || !_dirty) return;
    _dirty = false;
    std::size_t keep = 0, fresh = 0;
    const std::size_t freedBefore = _free.size();
    for (std::size_t i = 0; i < _roots.size(); ++i) {
        if (i == _freshFrom) fresh = keep;
        const std::uint32_t index = _roots[i];
        const Hot& h = HotAt(index);
        if (h.state == State::Active && !h.nested) {
            _roots[keep++] = index;
        } else if (h.state == State::Dead && !h.nested) {
            FreeSlot(index);
        }
        // Nested slots leave the list; their sequence frees them.
    }
    // The fresh boundary moves down by the entries removed before it: with _freshFrom 3 and one
    // dead root among the first three, it becomes 2.
    _freshFrom = _freshFrom >= _roots.size() ? keep : fresh;
    _roots.resize(keep);
    // Hand the freed slots out again in the order they were started: tweens started together
    // then sit together, in ascending memory, which is what the per-frame loop streams best.
    std::reverse(_free.begin() + static_cast<std::ptrdiff_t>(freedBefore), _free.end());
}

// Returns a slot and, for a sequence, its children at every depth. The early return covers slots
// already free. Advancing the generation is what turns existing handles inactive.
void TweenManager::FreeSlot(std::uint32_t index) {
    Slot& s = At(index);
    if (s.hot->state == State::Free) return;
    for (const Item& item : s.items)
        if (item.slot != kNoSlot) FreeSlot(item.slot);
    s.hot->state = State::Free;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // 0 marks handles that never held a tween
    s.target.Reset();
    s.link.Reset();
    s.onComplete = nullptr;
    s.items.clear();
    s.curve = AnimationCurve();
    --_alive;
    _free.push_back(index);
}

}  // namespace engine
