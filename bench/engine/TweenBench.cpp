// 10,000 position tweens played for 600 frames (ten seconds at 60 frames a second): our engine,
// Debian's libtweeny on the same work, and a bare loop of eased lerps over the same transforms.
// Heap allocations are counted by replacing the global operator new.

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {
// Counts calls to the replacements of operator new below, on any thread, from program start. The
// runs read it twice and subtract, so the absolute value never matters, and relaxed order is
// enough for a plain tally.
std::atomic<std::uint64_t> g_allocations{0};
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here; asking for one byte gives a
    // zero-sized new its own pointer.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, which does the counting, so an array allocation adds one and
// not two.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void* operator new(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up:
    // 40 bytes at alignment 32 become 64.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
// Each replaced new takes its memory from malloc or aligned_alloc, and free accepts both, so all
// the deletes can share one body. Frees are not counted.
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kTweens = 10'000;
constexpr int kFrames = 600;
constexpr float kDuration = 10.0f;
constexpr engine::Ticks kStep = engine::FixedStepClock::kPlayStep;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The same objects and the same targets for every contender.
struct Stage {
    // Declared first so that it is destroyed last: the pointers in `objects` refer to transforms
    // owned by this world's scene.
    std::unique_ptr<engine::World> world =
        std::make_unique<engine::World>(std::make_unique<engine::FixedStepClock>(kStep));
    std::vector<engine::Transform*> objects;
    // Indexed like `objects`: tween i runs from[i] to to[i]. For i = 100 that is (1, -2, 1) to (8,
    // 1, -2).
    std::vector<glm::vec3> from, to;

    Stage() {
        for (int i = 0; i < kTweens; ++i) {
            engine::Transform& t = world->GetScene().CreateObject("o").transform();
            objects.push_back(&t);
            const float f = static_cast<float>(i);
            from.emplace_back(f * 0.01f, -f * 0.02f, 1.0f);
            to.emplace_back(f * 0.03f + 5.0f, f * 0.01f, -2.0f);
        }
        // Asks for room for all the tweens before any round is timed.
        engine::TweenManager::Current()->Reserve(kTweens);
    }
    // Each run leaves the objects moved, so each run calls this first. Tweens are killed before
    // the positions are set, so none left from an earlier round can drive an object again.
    void Reset() {
        engine::Tween::KillAll();
        for (int i = 0; i < kTweens; ++i) objects[i]->SetLocalPosition(from[i]);
    }
};

// `seconds` covers the frame loop alone; creating the tweens is kept apart in the start fields,
// which stay zero for the bare loop.
struct Timing {
    double seconds = 0;
    double startSeconds = 0;
    std::uint64_t startAllocations = 0;
    std::uint64_t frameAllocations = 0;
};

Timing RunOurs(Stage& stage) {
    stage.Reset();
    const std::uint64_t a0 = g_allocations.load();
    const auto s0 = Clock::now();
    for (int i = 0; i < kTweens; ++i) engine::Tween::MoveLocal(*stage.objects[i], stage.to[i], kDuration);
    const auto s1 = Clock::now();
    const std::uint64_t a1 = g_allocations.load();
    const auto t0 = Clock::now();
    // A step runs the world's whole frame, so the scene's own work is part of this figure; the
    // other two contenders write to the transforms without stepping the world.
    for (int f = 0; f < kFrames; ++f) stage.world->Step();
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(stage.objects[kTweens / 2]->LocalPosition());
    return {Seconds(t0, t1), Seconds(s0, s1), a1 - a0, g_allocations.load() - a1};
}

Timing RunTweeny(Stage& stage) {
    stage.Reset();
    using T = tweeny::tween<float, float, float>;
    std::vector<T> tweens;
    // Reserved before the first count is read, so the start allocations are those of the tweens
    // and not of this vector.
    tweens.reserve(kTweens);
    const std::uint64_t a0 = g_allocations.load();
    const auto s0 = Clock::now();
    for (int i = 0; i < kTweens; ++i) {
        const glm::vec3 a = stage.from[i], b = stage.to[i];
        tweens.push_back(tweeny::from(a.x, a.y, a.z)
                             .to(b.x, b.y, b.z)
                             .during(static_cast<int>(kDuration * 1e6f))
                             .via(tweeny::easing::quadraticOut));
    }
    const auto s1 = Clock::now();
    const std::uint64_t a1 = g_allocations.load();
    const auto t0 = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
        for (int i = 0; i < kTweens; ++i) {
            // The signed integer type selects tweeny's step by time; a float would advance by a
            // share of the progress. The duration above is given in millionths of a second to
            // match the ticks passed here.
            const auto& v = tweens[i].step(static_cast<std::int32_t>(kStep));
            stage.objects[i]->SetLocalPosition({v[0], v[1], v[2]});
        }
    }
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(stage.objects[kTweens / 2]->LocalPosition());
    return {Seconds(t0, t1), Seconds(s0, s1), a1 - a0, g_allocations.load() - a1};
}

Timing RunBare(Stage& stage) {
    stage.Reset();
    // Allocated before the count and the clock are read, so it weighs on neither.
    std::vector<engine::Ticks> elapsed(kTweens, 0);
    const engine::Ticks duration = engine::SecondsToTicks(kDuration);
    const std::uint64_t a1 = g_allocations.load();
    const auto t0 = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
        for (int i = 0; i < kTweens; ++i) {
            // Clamped, so u never passes 1 and a finished object stays on its target.
            elapsed[i] = std::min(elapsed[i] + kStep, duration);
            const float u = static_cast<float>(static_cast<double>(elapsed[i]) / static_cast<double>(duration));
            // Quadratic ease-out, the curve tweeny is given: u = 0.5 gives 0.75, and u = 1 gives
            // exactly 1, where the start position's weight drops to zero.
            const float e = u * (2.0f - u);
            stage.objects[i]->SetLocalPosition(stage.from[i] * (1.0f - e) + stage.to[i] * e);
        }
    }
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(stage.objects[kTweens / 2]->LocalPosition());
    return {Seconds(t0, t1), 0, 0, g_allocations.load() - a1};
}

// 10,000 tweens over 600 frames make 6,000,000 updates, so a 60 ms run reads as 10 ns per update.
constexpr double kUpdates = static_cast<double>(kTweens) * kFrames;

void Report(benchmark::State& state, const Timing& t) {
    state.counters["ns_per_update"] = t.seconds * 1e9 / kUpdates;
    state.counters["ns_per_start"] = t.startSeconds * 1e9 / kTweens;
    state.counters["allocs_per_start"] = static_cast<double>(t.startAllocations) / kTweens;
    // Per frame for all the tweens together, whereas the start figures are per tween.
    state.counters["allocs_per_frame"] = static_cast<double>(t.frameAllocations) / kFrames;
}

// Times `run` on every round; the counters show the best round.
template <class Run>
void BestRound(benchmark::State& state, Stage& stage, Run run) {
    Timing t;
    for (auto _ : state) {
        const Timing round = run(stage);
        state.SetIterationTime(round.seconds);
        // Zero seconds marks that no round is stored yet. The whole Timing is copied, so the start
        // figures come from the round with the fastest frames, not from their own best.
        if (t.seconds == 0 || round.seconds < t.seconds) t = round;
    }
    Report(state, t);
}

void BM_Ours(benchmark::State& state) {
    Stage stage;
    RunOurs(stage);  // warm: the pool reaches its size
    BestRound(state, stage, RunOurs);
}
// Manual time reports only the frame loop passed to SetIterationTime, leaving out the reset and
// the tween creation; the fixed count stops the library from choosing its own number of rounds.
BENCHMARK(BM_Ours)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Tweeny(benchmark::State& state) {
    Stage stage;
    BestRound(state, stage, RunTweeny);
}
BENCHMARK(BM_Tweeny)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BareLoop(benchmark::State& state) {
    Stage stage;
    BestRound(state, stage, RunBare);
}
BENCHMARK(BM_BareLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The three on the same stage, interleaved, best of each: the ratios the targets are about.
void BM_Ratios(benchmark::State& state) {
    Stage stage;
    RunOurs(stage);
    // Larger than any real round, so the first one always replaces it.
    double ours = 1e9, tweeny = 1e9, bare = 1e9;
    Timing last;
    for (auto _ : state) {
        // Taking turns within a round spreads a slow spell of the machine over all three. The full
        // Timing is kept for its allocation counts, which are therefore those of the last round.
        last = RunOurs(stage);
        ours = std::min(ours, last.seconds);
        tweeny = std::min(tweeny, RunTweeny(stage).seconds);
        bare = std::min(bare, RunBare(stage).seconds);
        // Reports the best so far, not this round: rounds of 60, 50 and 55 ms are entered as 60,
        // 50 and 50.
        state.SetIterationTime(ours);
    }
    state.counters["ours_ns"] = ours * 1e9 / kUpdates;
    state.counters["tweeny_ns"] = tweeny * 1e9 / kUpdates;
    state.counters["bare_ns"] = bare * 1e9 / kUpdates;
    state.counters["tweeny_over_ours"] = tweeny / ours;  // >= 1: at least as fast as libtweeny
    state.counters["ours_over_bare"] = ours / bare;      // <= 1.5: within 1.5x of the bare loop
    state.counters["allocs_per_start"] = static_cast<double>(last.startAllocations) / kTweens;
    state.counters["allocs_per_frame"] = static_cast<double>(last.frameAllocations) / kFrames;
}
BENCHMARK(BM_Ratios)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
