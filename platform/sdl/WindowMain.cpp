// `facadia-window`: the game in a desktop window, until the game's own executable takes the window
// over. Builds the whole game on the real clock and runs it in the window.

#include "platform/sdl/GameWindow.h"

#include "game/app/ApplicationManager.h"
#include "game/app/Game.h"
#include "game/puzzle/GameManager.h"

#include "engine/log/Log.h"
#include "engine/scene/World.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <optional>

// The exit status is 2 for an unknown log level, 1 when no display is found, and otherwise
// whatever RunWindowed returns. The steps run from cheap to costly: the options are parsed, then
// the log level and the display are checked, and only then is the game built.
int main(int argc, char** argv) {
    CLI::App app{"Facadia in a window"};
    facadia::sdl::WindowOptions options;
    int level = 1;
    bool start = false;
    bool fixedStep = false;
    // Stays empty unless --seed is given, so the game can tell "no seed" from a seed of 0.
    std::optional<std::uint32_t> seed;
    std::string logLevel = "info";
    std::string screenshot;
    std::string houseAds;
    app.add_option("--width", options.width, "window width")->check(CLI::Range(64, 8192));
    app.add_option("--height", options.height, "window height")->check(CLI::Range(64, 8192));
    app.add_flag("--fullscreen", options.fullscreen, "start in fullscreen");
    app.add_option("--fps", options.frameCap, "frames per second at most (0: no cap)")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", options.seconds, "stop after this much game time")->check(CLI::NonNegativeNumber);
    app.add_option("--frames", options.frames, "stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", screenshot, "write a PNG of the window to this file, then stop");
    app.add_option("--screenshot-after", options.screenshotAfter, "seconds of game time before the screenshot")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--level", level,
                   "the level --play starts (the saved progress, and the caption it gives, stay as they are)")
        ->check(CLI::PositiveNumber);
    app.add_flag("--play", start, "start a level at once instead of showing the main screen");
    app.add_option("--house-ads", houseAds, "house-ad network settings, e.g. fill=0,latency=0.2");
    app.add_flag("--fixed-step", fixedStep, "advance game time by 1/60 s a frame instead of the wall clock");
    // The leading "!" makes this a negated flag: giving --no-sound stores false in options.audio,
    // and leaving it out keeps the default.
    app.add_flag("!--no-sound", options.audio, "run without sound");
    app.add_option("--seed", seed, "seed of the shared random generator");
    app.add_option("--log-level", logLevel, "debug, info, warning, error or off");
    // The macro returns from main by itself for --help or a bad option, so nothing below runs on
    // values that failed their checks.
    CLI11_PARSE(app, argc, argv);
    options.screenshot = screenshot;

    // Holds no value until ParseLevel succeeds, so the failure path must return before anything
    // reads it.
    engine::LogLevel parsed;
    if (!engine::Log::ParseLevel(logLevel, parsed)) {
        fmt::print(stderr, "unknown log level '{}'\n", logLevel);
        return 2;
    }
    engine::Log::SetLevel(parsed);
    std::string why;
    // Asked before the game is constructed, so that a machine without a display gets the reason on
    // stderr and no game is built for nothing.
    if (!facadia::sdl::HasDisplay(&why)) {
        fmt::print(stderr, "facadia-window: {}\n", why);
        return 1;
    }
    Manager::GameOptions game;
    game.seed = seed;
    game.realTimeClock = !fixedStep;
    game.screenWidth = options.width;
    game.screenHeight = options.height;
    game.logLevel = parsed;
    game.houseAds = houseAds;
    // The options are moved from here and must not be read afterwards. The game is a local of
    // main, so it outlives the whole windowed run below.
    Manager::Game running(std::move(game));
    // The script captures this and `level` by reference. That holds because both live in main
    // until RunWindowed has returned.
    bool started = false;
    if (start) {
        // Once the main screen is up (the splash ends with the tuning request), play the level.
        options.script = [&](facadia::sdl::WindowSession& session) {
            // The flag is set before the requests, so they are made once and later frames don't
            // restart the level. With --fixed-step, 1.5 s of game time is reached after about 90
            // frames.
            if (!started && session.World().Clock().now >= engine::SecondsToTicks(1.5)) {
                started = true;
                // As the play control does: the level loaded, then the controller's request.
                if (auto* manager = Manager::GameManager::instance) manager->Init(level, false);
                if (auto* controller = Manager::ApplicationManager::instance) controller->StartLevelRequest();
            }
            // True keeps the run going: this script never ends it, so the stop comes from the
            // other options or from the window.
            return true;
        };
    }
    return facadia::sdl::RunWindowed(running, options);
}
