// The JSON utility on a tuning-sized document, and copying a loaded prefab: both run at start-up
// and on every level load, so their cost shows in how fast the game starts and turns levels.

#include "engine/json/JsonUtility.h"
#include "engine/resources/PrefabReader.h"
#include "engine/scene/Scene.h"
#include "support/TestWorld.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using engine::JsonField;
using engine::JsonFieldList;

struct Entry {
    int moves = 0;
    float chance = 0.0f;
    std::string zone;
    std::vector<int> rewards;
    // Keys are paired with members by hand, and writing and reading share this list, so a key
    // changed here changes in both.
    static constexpr auto JsonFields() {
        return JsonFieldList(JsonField("moves", &Entry::moves), JsonField("chance", &Entry::chance),
                             JsonField("zone", &Entry::zone), JsonField("rewards", &Entry::rewards));
    }
};

struct Tuning {
    int version = 1;
    std::vector<Entry> entries;
    static constexpr auto JsonFields() {
        return JsonFieldList(JsonField("version", &Tuning::version), JsonField("entries", &Tuning::entries));
    }
};

std::string TuningText(int entries) {
    Tuning t;
    // The braces fill Entry by position, so its members must keep the order moves, chance, zone,
    // rewards. Entry 3 becomes moves 3, chance 0.75, zone_3 and four rewards.
    for (int i = 0; i < entries; ++i) t.entries.push_back({i, 0.25f * static_cast<float>(i), "zone_" + std::to_string(i), {1, 2, 3, 4}});
    return engine::ToJson(t);
}

void BM_ApplyTuning(benchmark::State& state) {
    const std::string text = TuningText(static_cast<int>(state.range(0)));
    // Kept across iterations: from the second on, the text is applied over entries already filled
    // by the one before.
    Tuning target;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::ApplyJson(text, target));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ApplyTuning)->Arg(10)->Arg(200);

void BM_WriteTuning(benchmark::State& state) {
    Tuning t;
    // Filled through the same text as the read benchmark, before the loop, so only the writing is
    // timed.
    engine::FromJson(TuningText(static_cast<int>(state.range(0))), t);
    for (auto _ : state) benchmark::DoNotOptimize(engine::ToJson(t));
}
BENCHMARK(BM_WriteTuning)->Arg(10)->Arg(200);

void BM_InstantiatePrefab(benchmark::State& state) {
    std::string error;
    const auto prefab = engine::ReadPrefab(R"({"name": "Cell", "components": [
        {"type": "MeshRenderer", "mesh": "Quad", "material": "Unpainted", "color": [0.8, 0.8, 0.8, 1]}],
      "children": [{"name": "Block"}, {"name": "Gem", "active": false,
        "components": [{"type": "MeshRenderer", "mesh": "Sphere", "material": "Gem"}]}]})",
                                           "Cell", error);
    auto world = facadia::test::MakeWorld();
    auto& scene = world->GetScene();
    engine::GameObject* container = &scene.CreateObject("Cells");
    for (auto _ : state) {
        benchmark::DoNotOptimize(&scene.Instantiate(*prefab, &container->transform()));
        // Each copy hangs under the container; clearing it at 1,000 children keeps the scene from
        // growing with the iteration count, and the pause keeps the clearing out of the figure.
        if (container->transform().ChildCount() >= 1000) {
            state.PauseTiming();
            scene.Destroy(*container);
            // Destroyed objects go at the end of a frame, so one frame is run before timing
            // resumes.
            world->Step();
            container = &scene.CreateObject("Cells");
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_InstantiatePrefab);

}  // namespace
