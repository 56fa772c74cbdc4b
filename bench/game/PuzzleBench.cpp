// The puzzle's two hot paths on the largest shipped level: loading it (four walls built, roof
// made) and one frame while the sponge slides five cells. Logging is off while timing: the level
// load writes its fixed debug lines, which a console would dominate.

#include "game/app/ApplicationManager.h"
#include "game/app/Game.h"
#include "game/app/ViewManager.h"
#include "game/config/GlobalConfig.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/LevelLookup.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/world/World.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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
    const glm::ivec2 steps[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    const char letters[] = {'U', 'D', 'R', 'L'};
    for (int x = 0; x < wall.sideX; ++x)
        for (int y = 0; y < wall.sideY; ++y) {
            if (wall.IsBlock(x, y)) continue;
            for (int d = 0; d < 4; ++d) {
                glm::ivec2 c(x, y);
                int n = 0;
                for (c += steps[d]; c.x >= 0 && c.y >= 0 && c.x < wall.sideX && c.y < wall.sideY && !wall.IsBlock(c.x, c.y);
                     c += steps[d])
                    ++n;
                if (n == 5) {
                    gm.sponge->Init(wall.sideX, wall.depth, {x, y});
                    dir = letters[d];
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
