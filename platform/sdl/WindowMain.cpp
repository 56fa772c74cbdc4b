// `facadia-window`: the game in a desktop window, until the game's own executable takes the window
// over. Builds the authored scene on the real clock, loads a level as the preview behind the main
// screen, and runs it in the window.

#include "platform/sdl/Window.h"

#include "game/app/SceneBuilder.h"
#include "game/app/Utility.h"
#include "game/puzzle/GameManager.h"
#include "game/services/VextAd.h"
#include "game/services/VextAnalytics.h"

#include "engine/app/QuitSignals.h"
#include "engine/log/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/world/World.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <optional>

int main(int argc, char** argv) {
    CLI::App app{"Facadia in a window"};
    facadia::sdl::WindowOptions options;
    int level = 1;
    bool start = false;
    bool fixedStep = false;
    std::optional<std::uint32_t> seed;
    std::string logLevel = "info";
    std::string screenshot;
    app.add_option("--width", options.width, "window width")->check(CLI::Range(64, 8192));
    app.add_option("--height", options.height, "window height")->check(CLI::Range(64, 8192));
    app.add_flag("--fullscreen", options.fullscreen, "start in fullscreen");
    app.add_option("--fps", options.frameCap, "frames per second at most (0: no cap)")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", options.seconds, "stop after this much game time")->check(CLI::NonNegativeNumber);
    app.add_option("--frames", options.frames, "stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", screenshot, "write a PNG of the window to this file, then stop");
    app.add_option("--screenshot-after", options.screenshotAfter, "seconds of game time before the screenshot")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--level", level, "level to load")->check(CLI::PositiveNumber);
    app.add_flag("--play", start, "start the level at once");
    app.add_flag("--fixed-step", fixedStep, "advance game time by 1/60 s a frame instead of the wall clock");
    app.add_flag("!--no-sound", options.audio, "run without sound");
    app.add_option("--seed", seed, "seed of the shared random generator");
    app.add_option("--log-level", logLevel, "debug, info, warning, error or off");
    CLI11_PARSE(app, argc, argv);
    options.screenshot = screenshot;

    engine::LogLevel parsed;
    if (!engine::Log::ParseLevel(logLevel, parsed)) {
        fmt::print(stderr, "unknown log level '{}'\n", logLevel);
        return 2;
    }
    engine::Log::SetLevel(parsed);
    std::string why;
    if (!facadia::sdl::HasDisplay(&why)) {
        fmt::print(stderr, "facadia-window: {}\n", why);
        return 1;
    }
    Manager::Utility::Seed(seed);
    engine::Screen::SetSize(options.width, options.height);

    std::unique_ptr<engine::FrameClock> clock;
    if (fixedStep) clock = std::make_unique<engine::FixedStepClock>();
    else clock = std::make_unique<engine::RealClock>();
    engine::World world(std::move(clock));
    engine::QuitSignals::Install();
    engine::EventSystem::Install(world);
    VextAd::OnRuntimeInitialized();
    VextAnalytics::OnRuntimeInitialized();
    Manager::SceneBuilder::Build(world.GetScene());
    world.Step();
    if (auto* game = Manager::GameManager::instance) {
        game->Init(level, false);
        if (start) game->StartLevel();
    }
    return facadia::sdl::RunWindowed(world, options);
}
