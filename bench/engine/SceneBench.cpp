// A frame of a scene of 1,000 objects with one component each, against a plain loop that calls
// the same Update on the same components in the same run. Target: the scene within 3x.

#include "support/TestWorld.h"

#include "engine/scene/GameObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace engine;

namespace {

struct Spinner : ComponentOf<Spinner> {
    float angle = 0.0f;
    float speed = 1.0f;
    void Update() override {
        angle += speed;
        if (angle > 360.0f) angle -= 360.0f;
    }
};

void BM_SceneFrameAgainstPlainLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto world = facadia::test::MakeWorld(FixedStepClock::kPlayStep);
    std::vector<Component*> plain;
    for (int i = 0; i < count; ++i) {
        auto& s = world->GetScene().CreateObject("o").AddComponent<Spinner>();
        s.speed = 0.5f + static_cast<float>(i % 7);
        plain.push_back(&s);
    }
    world->Step();  // every component started

    using Clock = std::chrono::steady_clock;
    double sceneNs = 0, plainNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        world->Step();
        const auto t1 = Clock::now();
        for (Component* c : plain) c->Update();
        const auto t2 = Clock::now();
        sceneNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        plainNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["scene_us_per_frame"] = sceneNs / n / 1e3;
    state.counters["plain_us_per_frame"] = plainNs / n / 1e3;
    state.counters["ratio"] = sceneNs / plainNs;
}
BENCHMARK(BM_SceneFrameAgainstPlainLoop)->Arg(1'000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
