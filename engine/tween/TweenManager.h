#pragma once
// The tween system of a world: the pool every tween and sequence lives in, advanced once per frame
// in the Tweens phase. Game code reaches it through `Tween` and `Sequence`; it is made on the
// current world the first time a tween is started.
//
// Storage is a pool of slots in fixed-size blocks that never move, recycled through a free list;
// handles carry the slot's generation, so a handle to a recycled slot reads as inactive. Once the
// pool and its lists have grown to the largest number of tweens alive at once, starting, playing
// and ending tweens allocates nothing (callbacks that capture more than a couple of pointers
// aside, which std::function keeps on the heap).
//
// Ended tweens are marked dead at once and their slots recycled at the end of the next update, so
// a callback may start, kill or complete any tween, its own sequence included.
//
// The per-frame loop walks the top-level tweens in start order. Plain local moves with a linear
// or quadratic ease (most of what a game runs) are played inline from one packed cache line per
// tween; everything else takes the general path. Targets are not re-checked every frame: they
// are checked again only after some tracked object has ended (`Tracked::EndedCount`), which in a
// steady frame never happens.

#include "engine/core/Ref.h"
#include "engine/time/Clock.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/scene/FrameSystem.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class World;

class TweenManager final : public FrameSystem {
public:
    explicit TweenManager(World& world);
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager() override;

    /// The current world's tween system, made on first use; null when no world is current.
    static TweenManager* Current();
    /// The current world's tween system if it has one, else null.
    static TweenManager* Existing();

    /// Advances the tweens by the world's frame step (the Tweens phase).
    void OnFrame() override;
    /// Advances every running tween by `delta` ticks; tweens made in frame `frame` wait for the next.
    void Advance(Ticks delta, std::int64_t frame);

    /// Tweens and sequences alive (nested ones included).
    int ActiveCount() const;
    /// Grows the pool so that `count` tweens can be alive at once without allocating.
    void Reserve(std::size_t count);

    // --- internals shared with the handles (Tween.cpp, Sequence.cpp) ---
    enum class Kind : std::uint8_t {
        Position, LocalPosition, PositionAxis, LocalPositionAxis, LocalScale,
        Rotation, LocalRotation, LocalRotateBy, PunchPosition, PunchScale,
        Float, Vec3, Vec4, Alpha, Sequence,
    };
    enum class State : std::uint8_t { Free, Active, Dead };
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

    struct Item {
        Ticks start = 0;
        Ticks length = 0;
        std::uint32_t slot = kNoSlot;  // kNoSlot: a callback
        std::function<void()> callback;
        bool done = false;
    };

    // What the per-frame loop reads, one cache line per tween kept in blocks of its own, so that
    // playing many tweens streams through little more memory than a bare loop over the same
    // values would. The fourth components of start and end (quaternions, colours) live in the
    // slot: only rotation and colour tweens read them.
    struct alignas(64) Hot {
        Transform* transform = nullptr;
        Ticks origin = 0;  // simple tweens: the manager's time at which elapsed was 0
        Ticks duration = 0;
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
        float invDuration = 0.0f;  // 1 / duration, set when the tween starts
        float easeA = 0.0f;        // fast tweens ease as u * (easeA + easeB * u): linear, in- or
        float easeB = 0.0f;        // out-quad, without a call or a branch
        State state = State::Free;
        Kind kind = Kind::LocalPosition;
        Ease ease = Ease::Unset;
        bool nested : 1 = false;
        bool simple : 1 = false;  // a started one-loop local move with a quadratic ease: the
                                  // fast path
        std::uint8_t axis : 2 = 0;
    };
    static_assert(sizeof(Hot) == 64);

    struct Slot {
        Hot* hot = nullptr;  // this slot's entry in the hot blocks
        std::uint32_t index = 0;
        float fromW = 0.0f;
        float toW = 0.0f;
        Ticks elapsed = 0;  // played so far, delay excluded (see ElapsedOf for simple tweens)
        std::uint32_t generation = 1;
        LoopType loopType = LoopType::Restart;
        bool started = false;
        bool useCurve = false;
        bool hasTarget = false;
        bool hasLink = false;
        bool fromSet = false;
        int loops = 1;
        std::int64_t createdFrame = 0;
        Ticks delayLeft = 0;
        int vibrato = 0;
        float elasticity = 0.0f;
        int loopIndex = 0;  // sequences: the loop being played
        std::uint32_t parent = kNoSlot;
        Ticks delay = 0;
        Ticks lastStart = 0;  // sequences: where the last added tween starts (for Join)
        Ref<Tracked> target;
        Ref<Tracked> link;
        Property<float> floatProperty;
        Property<glm::vec3> vec3Property;
        Property<glm::vec4> vec4Property;
        AnimationCurve curve;
        std::function<void()> onComplete;
        std::vector<Item> items;  // sequences, sorted by start once locked
    };

    // A tween's start and end as four components (the hot entry holds three).
    static void SetFrom(Slot& s, glm::vec4 v) {
        s.hot->from = glm::vec3(v);
        s.fromW = v.w;
    }
    static void SetTo(Slot& s, glm::vec4 v) {
        s.hot->to = glm::vec3(v);
        s.toW = v.w;
    }
    static glm::vec4 From4(const Slot& s) { return glm::vec4(s.hot->from, s.fromW); }
    static glm::vec4 To4(const Slot& s) { return glm::vec4(s.hot->to, s.toW); }

    // Which root run a nested evaluation belongs to, to notice a callback ending it.
    struct Run {
        std::uint32_t root;
        std::uint32_t generation;
    };

private:
    friend class TweenHandle;
    friend class Tween;
    friend class Sequence;
    friend class TweenFactory;
    friend class SequenceBuilder;

    static constexpr std::uint32_t kBlockBits = 8;
    static constexpr std::uint32_t kBlockSize = 1u << kBlockBits;

    Slot& At(std::uint32_t index) { return (*_blocks[index >> kBlockBits])[index & (kBlockSize - 1)]; }
    const Slot& At(std::uint32_t index) const {
        return (*_blocks[index >> kBlockBits])[index & (kBlockSize - 1)];
    }
    Hot& HotAt(std::uint32_t index) { return (*_hotBlocks[index >> kBlockBits])[index & (kBlockSize - 1)]; }
    std::uint32_t Capacity() const { return static_cast<std::uint32_t>(_blocks.size()) * kBlockSize; }
    void Grow();

    // --- used by the handles ---
    std::uint32_t Allocate(Kind kind);
    TweenHandle HandleOf(std::uint32_t index) const;
    Slot* Resolve(const TweenHandle& h);
    const Slot* Resolve(const TweenHandle& h) const;
    void KillSlot(std::uint32_t index, bool complete);
    int KillTarget(const Tracked& target, bool complete);
    int KillEverything(bool complete);
    int CountTarget(const Tracked& target) const;
    bool AddToSequence(std::uint32_t seq, std::uint32_t child, Ticks at);
    void WriteFrom(Slot& s);

    // --- the update ---
    bool Alive(const Slot& s) const;
    bool Running(const Run& run) const;
    void Startup(Slot& s);
    void Capture(Slot& s);
    void VerifyTargets();
    void AdvanceRoot(std::uint32_t index, Ticks delta);
    void CompleteSlot(std::uint32_t index);
    void Finish(std::uint32_t index);
    bool Goto(std::uint32_t index, Ticks time, int increments, const Run& run);
    void ApplyTween(Slot& s, Ticks time, int increments);
    void Write(Slot& s, float eased, int increments) { Write(*s.hot, s, eased, increments); }
    void Write(Hot& h, Slot& s, float eased, int increments);
    void RefreshSimple(Slot& s);
    // Simple tweens do not count their time up: it is the manager's clock minus their origin, so
    // that the per-frame loop only reads their entries.
    Ticks ElapsedOf(const Slot& s) const {
        return s.hot->simple ? std::min(_now - s.hot->origin, s.hot->duration) : s.elapsed;
    }
    bool ApplySequence(std::uint32_t index, Ticks time, int increments, const Run& run);
    bool RunSpan(std::uint32_t index, Ticks position, int increments, const Run& run);
    void Rewind(Slot& seq, bool values);
    float EaseOf(const Slot& s, float u) const;
    static Ticks FullDuration(const Slot& s);
    void Invoke(const std::function<void()>& callback);
    void Bury(Slot& s);  // marks a slot dead; its memory is recycled by the next Compact
    void Compact();
    void FreeSlot(std::uint32_t index);

    World* _world;
    std::uint32_t _serial;
    std::vector<std::unique_ptr<std::array<Slot, kBlockSize>>> _blocks;
    std::vector<std::unique_ptr<std::array<Hot, kBlockSize>>> _hotBlocks;
    std::vector<std::uint32_t> _free;   // recycled slots, taken from the back
    std::vector<std::uint32_t> _roots;  // top-level tweens and sequences, in start order
    Ticks _now = 0;                     // the sum of every update's delta
    int _busy = 0;                      // > 0 while tween code or a callback is running
    int _alive = 0;
    bool _dirty = false;                  // some root died or moved into a sequence
    std::size_t _freshFrom = 0;             // roots from here on were added since the last update
    std::uint64_t _verifiedEnded = ~0ull;  // Tracked::EndedCount() when every target was last checked
};

}  // namespace engine
