// The puzzle's two hot paths on the largest shipped level: loading it (four walls built, roof
// made) and one frame while the sponge slides five cells; and the slide hint on every shipped
// challenging wall. Logging is off while timing: the level
// load writes its fixed debug lines, which a console would dominate.

#include "game/app/ApplicationManager.h"
#include "game/app/Game.h"
#include "game/app/ViewManager.h"
#include "game/config/GlobalConfig.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/LevelLookup.h"
#include "game/puzzle/Wall.h"
#include "game/puzzle/solver/SlideHint.h"
#include "game/puzzle/solver/Solver.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/scene/World.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using FacadiaEditor::Scripts::LevelLookup;

struct Largest {
    int number = 0;
    int group = 0;
    int cells = 0;
};

// The shipped normal level with the most cells, in either level group.
Largest FindLargest() {
    Largest best;
    for (int group : {0, 1}) {
        const std::string folder(LevelLookup::Folder(false, group));
        for (const auto& named : engine::Resources::LoadAllNamed<engine::TextAsset>(folder)) {
            auto number = LevelLookup::NumberOf(named.name);
            if (!number) continue;
            auto found = LevelLookup::Find(*number, false, group, [&](const std::string&) {
                return std::optional<std::string>(named.asset->Text());
            });
            if (!found.level) continue;
            int cells = 0;
            for (const auto& side : found.level->sides) cells += side.Columns() * side.Rows();
            if (cells > best.cells) best = {*number, group, cells};
        }
    }
    return best;
}

// The whole game, built by its owner on the play step, with logging off.
struct Bench {
    Bench() {
        Manager::GameOptions options;
        options.dataDirectory = dir.Path();
        options.inMemoryStore = true;
        options.quitOnSignals = false;
        options.logLevel = engine::LogLevel::Off;
        game = std::make_unique<Manager::Game>(std::move(options));
        world = &game->World();
        gm = Manager::GameManager::instance;
        // Start-up ends on the main view, whose preview level would replace the one measured.
        for (int i = 0; i < 100'000; ++i) {
            const auto* app = Manager::ApplicationManager::instance;
            const auto* view = Manager::ViewManager::Instance;
            if (!app || !view || (app->ConfigFetchEnded() && !view->CurrentTransition().IsActive())) break;
            world->Step();
        }
        largest = FindLargest();
        Config::GlobalConfig::SetLevelGroup(largest.group);
    }
    facadia::test::TempDir dir;
    std::unique_ptr<Manager::Game> game;
    engine::World* world = nullptr;
    Manager::GameManager* gm = nullptr;
    Largest largest;
};

void BM_InitLargestLevel(benchmark::State& state) {
    Bench game;
    if (game.largest.cells == 0) {
        state.SkipWithError("no shipped level found");
        return;
    }
    for (auto _ : state) {
        game.gm->Init(game.largest.number, false);
        // The previous level's cells are destroyed at the end of a frame: not part of a load.
        state.PauseTiming();
        game.world->Step();
        state.ResumeTiming();
    }
    state.counters["cells"] = game.largest.cells;
    state.counters["ns_per_cell"] = benchmark::Counter(
        static_cast<double>(game.largest.cells) * static_cast<double>(state.iterations()) * 1e-9,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InitLargestLevel)->Unit(benchmark::kMicrosecond);

// A start on wall 0 with a five-cell slide in some direction.
bool PlaceForFiveCellSlide(Manager::GameManager& gm, char& dir) {
    Manager::BuildingSide& wall = *gm.sides[0];
    for (int x = 0; x < wall.sideX; ++x)
        for (int y = 0; y < wall.sideY; ++y) {
            if (wall.IsBlock(x, y)) continue;
            for (int d = 0; d < 4; ++d) {
                if (wall.Rules().SlideLength({x, y}, static_cast<Building::Dir>(d)) == 5) {
                    gm.sponge->Init(wall.sideX, wall.depth, {x, y});
                    dir = Building::kDirLetters[d];
                    return true;
                }
            }
        }
    return false;
}

void BM_FrameDuringFiveCellSlide(benchmark::State& state) {
    Bench game;
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.gm->Init(game.largest.number, false);
        game.gm->StartLevel();
        game.world->Step();
        char dir = 'U';
        if (!PlaceForFiveCellSlide(*game.gm, dir)) {
            state.SkipWithError("no five-cell slide on wall 0 of the largest level");
            return;
        }
        switch (dir) {
            case 'U': game.gm->MoveSpongeUp(); break;
            case 'D': game.gm->MoveSpongeDown(); break;
            case 'R': game.gm->MoveSpongeRight(); break;
            default: game.gm->MoveSpongeLeft(); break;
        }
        state.ResumeTiming();
        while (game.gm->SpongeMoving()) {
            game.world->Step();
            ++frames;
        }
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["us_per_frame"] = benchmark::Counter(static_cast<double>(frames) * 1e-6,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDuringFiveCellSlide)->Unit(benchmark::kMicrosecond);

// The same level standing still: what a frame costs before the slide adds anything.
void BM_IdleFrameOnLargestLevel(benchmark::State& state) {
    Bench game;
    game.gm->Init(game.largest.number, false);
    game.gm->StartLevel();
    game.world->RunFrames(120);
    for (auto _ : state) game.world->Step();
}
BENCHMARK(BM_IdleFrameOnLargestLevel)->Unit(benchmark::kMicrosecond);

// A hint at every position along the solver's line of every shipped challenging wall, and after
// each wrong slide at each of those positions (any other slide that moves the sponge), asked in
// the order a player would meet them. Each round starts from fresh queries, as a level load does,
// so what a query keeps from one round never answers the next; each query is timed alone on this
// one thread and the percentiles over the queries are the figures to read. The tables' preparation
// (once per wall, at its first hint) is timed apart.
void BM_HintAlongEveryChallengingLine(benchmark::State& state) {
    struct Query {
        std::size_t wall;
        glm::ivec2 at;
        Building::Wall paint;
    };
    std::vector<Building::Wall> layouts;
    std::vector<Query> queries;
    const std::string folder(LevelLookup::Folder(true, 0));
    for (const auto& named : engine::Resources::LoadAllNamed<engine::TextAsset>(folder)) {
        auto found = LevelLookup::Find(LevelLookup::NumberOf(named.name).value_or(0), true, 0, [&](const std::string&) {
            return std::optional<std::string>(named.asset->Text());
        });
        if (!found.level) continue;
        for (const auto& side : found.level->sides) {
            Building::Wall wall = Building::Wall::FromSide(side);
            const std::string line = Building::Solver(wall).Solve().moves;
            layouts.push_back(wall);
            const std::size_t k = layouts.size() - 1;
            glm::ivec2 at = wall.Start();
            wall.Paint(at.x, at.y);
            for (char letter : line) {
                queries.push_back({k, at, wall});
                const Building::Dir right = *Building::DirOf(letter);
                for (int d = 0; d < 4; ++d) {
                    const auto dir = static_cast<Building::Dir>(d);
                    if (dir == right || wall.SlideLength(at, dir) == 0) continue;
                    Building::Wall wrong = wall;
                    const glm::ivec2 to = wrong.Play(at, dir);
                    if (!wrong.Done()) queries.push_back({k, to, std::move(wrong)});
                }
                at = wall.Play(at, right);
            }
        }
    }
    if (queries.empty()) {
        state.SkipWithError("no shipped challenging level found");
        return;
    }
    // Each query's best of the rounds: a shared machine's preemptions would otherwise decide
    // the tail.
    std::vector<double> micros(queries.size(), 1e300);
    std::vector<double> prepare(layouts.size(), 1e300);
    std::vector<bool> searched(queries.size(), false);
    int unproven = 0, hopeless = 0;
    for (auto _ : state) {
        unproven = hopeless = 0;
        std::vector<std::unique_ptr<Building::SlideHintQuery>> hints(layouts.size());
        for (std::size_t k = 0; k < layouts.size(); ++k) {
            const auto t0 = std::chrono::steady_clock::now();
            hints[k] = std::make_unique<Building::SlideHintQuery>(layouts[k]);
            const auto t1 = std::chrono::steady_clock::now();
            prepare[k] = std::min(prepare[k], std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
        for (std::size_t i = 0; i < queries.size(); ++i) {
            const Query& q = queries[i];
            const Building::SlideHintQuery& hint = *hints[q.wall];
            const std::size_t keptBefore = hint.Kept();
            const auto t0 = std::chrono::steady_clock::now();
            const Building::SlideHint answer = hint.Next(q.at, q.paint);
            const auto t1 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(answer.next);
            micros[i] = std::min(micros[i], std::chrono::duration<double, std::micro>(t1 - t0).count());
            searched[i] = hint.Kept() != keptBefore || !answer.shortest;
            hopeless += !answer.finishable;
            unproven += answer.finishable && !answer.shortest;
        }
    }
    std::vector<double> searches;
    for (std::size_t i = 0; i < queries.size(); ++i)
        if (searched[i]) searches.push_back(micros[i]);
    auto percentile = [](std::vector<double> v, double share) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, static_cast<std::size_t>(share * static_cast<double>(v.size())))];
    };
    state.counters["queries"] = static_cast<double>(micros.size());
    state.counters["p50_us"] = percentile(micros, 0.50);
    state.counters["p99_us"] = percentile(micros, 0.99);
    state.counters["max_us"] = percentile(micros, 1.0);
    state.counters["searched"] = static_cast<double>(searches.size());
    state.counters["search_p50_us"] = percentile(searches, 0.50);
    state.counters["search_p99_us"] = percentile(searches, 0.99);
    state.counters["prepare_max_us"] = percentile(prepare, 1.0);
    state.counters["not_proven_shortest"] = unproven;
    state.counters["cannot_finish"] = hopeless;
}
BENCHMARK(BM_HintAlongEveryChallengingLine)->Unit(benchmark::kMillisecond)->Iterations(5);

// What one whole game costs to build up to its first frame and tear down again: the price of a
// test fixture, and of a start behind the splash.
void BM_GameBuildAndTeardown(benchmark::State& state) {
    facadia::test::TempDir dir;
    for (auto _ : state) {
        Manager::GameOptions options;
        options.dataDirectory = dir.Path();
        options.inMemoryStore = true;
        options.quitOnSignals = false;
        options.logLevel = engine::LogLevel::Off;
        Manager::Game game(std::move(options));
        benchmark::DoNotOptimize(game.StartupTrace().size());
    }
}
BENCHMARK(BM_GameBuildAndTeardown)->Unit(benchmark::kMillisecond);

}  // namespace
