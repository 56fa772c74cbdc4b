// The level solver: its speed against a plain breadth-first search on the same walls, the states
// it handles per second, and the validation of the whole shipped content.

#include "game/puzzle/solver/Solver.h"
#include "tools/levels/Generator.h"
#include "tools/levels/Validator.h"

#include "support/RandomWall.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace facadia::levels;
using namespace Building;

namespace {

// Paintable random walls of one size, the same on every run.
std::vector<Wall> Walls(int width, int height, double density, int count) {
    Rng rng(static_cast<std::uint64_t>(width * 100 + height));
    std::vector<Wall> walls;
    while (static_cast<int>(walls.size()) < count) {
        Wall w = facadia::test::RandomWall(rng, width, height, static_cast<int>(density * width * height));
        if (Solver(w).CanPaintAll()) walls.push_back(std::move(w));
    }
    return walls;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Both searches over the same walls; the counters are the figures to read.
void SolverAgainstPlainSearch(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const std::vector<Wall> walls = Walls(width, height, 0.15, 8);
    SolveOptions plain;
    plain.prune = false;
    plain.maxStates = std::size_t{1} << 23;
    double solverTime = 0, plainTime = 0;
    std::size_t solverStates = 0, plainStates = 0, plainExamined = 0, unfinished = 0, proven = 0;
    for (auto _ : state) {
        for (const Wall& w : walls) {
            const Solver solver(w);
            auto t0 = std::chrono::steady_clock::now();
            const Solution fast = solver.Solve();
            auto t1 = std::chrono::steady_clock::now();
            const Solution slow = solver.Solve(plain);
            auto t2 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(fast.moves.data());
            benchmark::DoNotOptimize(slow.moves.data());
            solverTime += Seconds(t1 - t0);
            plainTime += Seconds(t2 - t1);
            solverStates += fast.states;
            plainStates += slow.states;
            plainExamined += slow.examined;
            unfinished += slow.verdict != Solution::Verdict::Solved;
            proven += fast.minimal;
        }
    }
    const double n = static_cast<double>(state.iterations() * walls.size());
    state.counters["solver_ms_per_wall"] = 1000 * solverTime / n;
    state.counters["plain_ms_per_wall"] = 1000 * plainTime / n;
    state.counters["plain_over_solver"] = plainTime / solverTime;
    state.counters["solver_states_per_wall"] = static_cast<double>(solverStates) / n;
    state.counters["plain_states_per_wall"] = static_cast<double>(plainStates) / n;
    state.counters["plain_stored_states_per_s"] = static_cast<double>(plainStates) / plainTime;
    state.counters["plain_examined_states_per_s"] = static_cast<double>(plainExamined) / plainTime;
    state.counters["plain_unfinished"] = static_cast<double>(unfinished);
    state.counters["solver_proven_share"] = static_cast<double>(proven) / n;
}
// 8 x 12 walls are the largest the shipped sets use; the plain search may pass its state cap there
// (counted as plain_unfinished, its time then a floor).
BENCHMARK(SolverAgainstPlainSearch)->Args({4, 6})->Args({5, 8})->Args({6, 8})->Args({8, 12})->Unit(benchmark::kMillisecond)->Iterations(1);

// The solver alone on the largest walls the shipped sets use.
void SolverOnLargeWalls(benchmark::State& state) {
    const std::vector<Wall> walls = Walls(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 0.14, 8);
    std::size_t states = 0, examined = 0, proven = 0;
    for (auto _ : state)
        for (const Wall& w : walls) {
            const Solution s = Solver(w).Solve();
            states += s.states;
            examined += s.examined;
            proven += s.minimal;
        }
    state.counters["stored_states_per_s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
    state.counters["examined_states_per_s"] = benchmark::Counter(static_cast<double>(examined), benchmark::Counter::kIsRate);
    state.counters["proven_share"] = static_cast<double>(proven) / static_cast<double>(state.iterations() * walls.size());
}
BENCHMARK(SolverOnLargeWalls)->Args({6, 10})->Args({8, 12})->Unit(benchmark::kMillisecond)->Iterations(1);

// `validate content/Resources`, solver included, on one and on two worker threads.
void ValidateShippedContent(benchmark::State& state) {
    ValidateOptions options;
    options.jobs = static_cast<int>(state.range(0));
    std::size_t levels = 0;
    for (auto _ : state) {
        const ValidateReport report = Validator::Run({FACADIA_SOURCE_DIR "/content/Resources"}, options);
        if (!report.Ok()) state.SkipWithError("the shipped content does not validate");
        levels = report.levels.size();
    }
    state.counters["levels"] = static_cast<double>(levels);
}
BENCHMARK(ValidateShippedContent)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
