// Frame cost of the game in a window: the largest shipped level while the sponge slides, and
// during the win spin, with figures printed one `name=value` per line. The script beside it runs
// this under Xvfb three times per condition and prints the medians.
//
//   facadia-render-bench --phase slide|spin [--fps 60|0] [--frames 600] [--width 720 --height 1280]

#include "platform/sdl/GameWindow.h"

#include "game/app/ApplicationManager.h"
#include "game/app/Game.h"
#include "game/config/GlobalConfig.h"
#include "game/puzzle/GameManager.h"

#include "engine/draw/RenderList.h"
#include "engine/scene/GameObject.h"

#include "support/TempDir.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(std::min<double>(static_cast<double>(v.size() - 1), p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    CLI::App app{"Frame cost of the game in a window"};
    std::string phase = "slide";
    int fps = 60, width = 720, height = 1280, warmup = 90, settle = 120;
    std::int64_t frames = 600;
    int group = 1, level = 60;
    app.add_option("--phase", phase, "slide or spin")->check(CLI::IsMember({"slide", "spin"}));
    app.add_option("--fps", fps, "frame cap (0: none)");
    app.add_option("--frames", frames, "frames measured");
    app.add_option("--warmup", warmup, "frames run after the level starts (spin: after the win) before measuring (the main screen's zoom away and the win panel's arrival take a second)");
    double settleSeconds = 2.0;
    app.add_option("--settle", settle, "frames of the main screen before the level starts");
    app.add_option("--settle-seconds", settleSeconds,
                   "and seconds at least (the start-up's own work is over by then at any frame rate)");
    app.add_option("--width", width);
    app.add_option("--height", height);
    app.add_option("--group", group, "level group");
    app.add_option("--level", level, "level number");
    CLI11_PARSE(app, argc, argv);

    // Its own data folder: the analytics and downloads of a run stay out of the player's.
    facadia::test::TempDir data;
    Manager::GameOptions options;
    options.dataDirectory = data.Path();
    options.inMemoryStore = true;
    options.realTimeClock = true;
    options.seed = 7;
    options.screenWidth = width;
    options.screenHeight = height;
    options.logLevel = engine::LogLevel::Warning;
    options.houseAds = "fill=0";
    Manager::Game game(std::move(options));
    Config::GlobalConfig::SetLevelGroup(group);
    Manager::GameManager* gm = Manager::GameManager::instance;
    if (!gm) {
        fmt::print(stderr, "no play controller\n");
        return 1;
    }

    std::vector<double> cpu, wall, work;
    int maxDraws = 0;
    double damaged = 0.0;  // the fractions of the screen drawn again, summed
    double firstFrameMs = -1.0;
    double lastCpu = 0.0;
    auto lastWall = std::chrono::steady_clock::now();
    int move = 0, lastMove = -1;
    std::int64_t levelAt = -1;  // the frame the level starts on
    std::int64_t winAt = -1;    // and the one it is won on (spin)
    bool spinStarted = false;
    std::int64_t measured = 0;
    facadia::sdl::WindowOptions window;
    window.width = width;
    window.height = height;
    window.frameCap = fps;
    window.audio = false;
    window.script = [&](facadia::sdl::WindowSession& s) {
        const auto now = std::chrono::steady_clock::now();
        if (firstFrameMs < 0.0) firstFrameMs = std::chrono::duration<double, std::milli>(now - started).count();
        // The main screen loads its preview once the tuning request has ended; then the level.
        const double sinceStart = std::chrono::duration<double>(now - started).count();
        if (levelAt < 0 && s.Frame() >= settle && (settle == 0 || sinceStart >= settleSeconds)) levelAt = s.Frame();
        if (s.Frame() == levelAt) {
            gm->Init(level, false);
            // As the play control does: the main screen zooms away as the level starts.
            if (Manager::ApplicationManager* manager = Manager::ApplicationManager::instance) manager->StartLevelRequest();
            else gm->StartLevel();
        }
        if (levelAt < 0 || s.Frame() <= levelAt) return true;
        // The spin follows one slide, as a player's win does (the first slide puts the swipe hint away).
        const bool sliding = phase == "slide" || (phase == "spin" && lastMove < 0);
        if (sliding && !gm->SpongeMoving() && gm->state == Manager::GameState::Playing) {
            // Across the wall and on, so that a slide is always under way: the next direction
            // that moves the sponge, turning back only where nothing else does (a fixed turn of
            // four directions soon rocks the sponge one cell to and fro in a corner).
            const auto slide = [&](int d) {
                switch (d) {
                    case 0: gm->MoveSpongeRight(); break;
                    case 1: gm->MoveSpongeUp(); break;
                    case 2: gm->MoveSpongeLeft(); break;
                    default: gm->MoveSpongeDown(); break;
                }
                return gm->SpongeMoving();
            };
            bool moved = false;
            for (int pass = 0; pass < 2 && !moved; ++pass)
                for (int k = 0; k < 4 && !moved; ++k) {
                    const int d = (move + k) % 4;
                    if (pass == 0 && lastMove >= 0 && d == (lastMove + 2) % 4) continue;
                    if (slide(d)) {
                        moved = true;
                        lastMove = d;
                        move = d + 1;
                    }
                }
        }
        if (phase == "spin" && !spinStarted && lastMove >= 0 && !gm->SpongeMoving()) {
            gm->Win();
            spinStarted = true;
            winAt = s.Frame();
        }
        // Measured from `warmup` frames after the level starts, or for the spin after the win.
        const std::int64_t from = phase == "spin" ? (winAt < 0 ? s.Frame() + 1 : winAt + warmup) : levelAt + warmup;
        if (s.Frame() == from + 100 && std::getenv("FACADIA_BENCH_LIST")) {
            engine::RenderList list;
            list.Collect(s.World().GetScene(), glm::vec2(s.Size()));
            for (const auto& canvas : list.canvases)
                for (const auto& w : canvas.widgets) {
                    const glm::vec2 d = w.corners[2] - w.corners[0];
                    fmt::print(stderr, "widget {} at {:.0f},{:.0f} {:.0f}x{:.0f} alpha {:.2f}\n", w.object->name, w.corners[0].x,
                               w.corners[0].y, d.x, d.y, w.color.a);
                }
            fmt::print(stderr, "triangles {} ui quads {}\n", s.LastFrame().triangles, s.LastFrame().uiQuads);
            for (const auto& b : list.meshes)
                fmt::print(stderr, "batch {} x{} ({} triangles)\n", b.mesh->name, b.instances.size(), b.mesh->TriangleCount());
            fmt::print(stderr, "batches {} instances {} particles {} trails {} texts {}\n", list.meshes.size(),
                       list.MeshInstanceCount(), list.particles.size(), list.trails.size(), list.worldTexts.size());
        }
        const double c = ProcessCpuMs();
        if (s.Frame() > from) {
            cpu.push_back(c - lastCpu);
            wall.push_back(std::chrono::duration<double, std::milli>(now - lastWall).count());
            work.push_back(s.LastFrameMs());
            maxDraws = std::max(maxDraws, s.LastFrame().drawCalls);
            damaged += static_cast<double>(s.LastFrame().damagedArea) / (static_cast<double>(s.Size().x) * s.Size().y);
            if (std::getenv("FACADIA_BENCH_DAMAGE")) {
                const auto& d = s.LastFrame().damage;
                fmt::print(stderr, "frame {} age {} damage {},{} {}x{} draws {}\n", s.Frame(), s.BufferAge(), d.x0, d.y0,
                           d.x1 - d.x0, d.y1 - d.y0, s.LastFrame().drawCalls);
            }
            ++measured;
        }
        lastCpu = c;
        lastWall = now;
        return measured < frames;
    };
    const auto runStart = std::chrono::steady_clock::now();
    if (facadia::sdl::RunWindowed(game, window) != 0) return 1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    double sum = 0.0;
    for (double c : cpu) sum += c;
    double wallSum = 0.0;
    for (double w : wall) wallSum += w;
    fmt::print("phase={}\nfps_cap={}\nframes={}\n", phase, fps, measured);
    fmt::print("cpu_ms_per_frame={:.2f}\n", cpu.empty() ? 0.0 : sum / static_cast<double>(cpu.size()));
    // A frame's own time, from its start until it is shown; the interval between frames shown
    // also holds the frame cap's wait, and with it how late the sleep wakes.
    fmt::print("frame_ms_p50={:.2f}\nframe_ms_p99={:.2f}\n", Percentile(work, 0.5), Percentile(work, 0.99));
    fmt::print("interval_ms_p50={:.2f}\ninterval_ms_p99={:.2f}\n", Percentile(wall, 0.5), Percentile(wall, 0.99));
    fmt::print("fps={:.1f}\n", wallSum > 0.0 ? 1000.0 * static_cast<double>(wall.size()) / wallSum : 0.0);
    fmt::print("max_draw_calls={}\n", maxDraws);
    fmt::print("damaged_percent={:.1f}\n", cpu.empty() ? 0.0 : 100.0 * damaged / static_cast<double>(cpu.size()));
    fmt::print("first_frame_ms={:.1f}\n", firstFrameMs);
    fmt::print("peak_rss_mb={:.1f}\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    fmt::print("run_seconds={:.1f}\n", seconds);
    return 0;
}
