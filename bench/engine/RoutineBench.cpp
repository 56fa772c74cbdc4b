// 10,000 routines, each awaiting the next frame, resumed frame after frame: the cost of one
// resumption (target: a few nanoseconds; about 5 ns measured on a probe of the bare mechanism).

#include "support/TestWorld.h"

#include "engine/scene/GameObject.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace engine;

namespace {

struct Host : ComponentOf<Host> {};

Routine Forever(std::int64_t* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame{};
    }
}

void BM_RoutinesAwaitingNextFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto world = facadia::test::MakeWorld(FixedStepClock::kPlayStep);
    Host& host = world->GetScene().CreateObject("host").AddComponent<Host>();
    std::int64_t steps = 0;
    for (int i = 0; i < count; ++i) host.StartRoutine(Forever(&steps));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) world->Step();  // one frame: every routine resumes once
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(steps);
    state.counters["ns_per_resume"] = ns / (static_cast<double>(state.iterations()) * count);
}
BENCHMARK(BM_RoutinesAwaitingNextFrame)->Arg(10'000)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
