// facadia: the game. Parses the command line, builds the game, and runs it in the desktop window
// or headless — plainly, through a script of player actions, or as an autoplay — until it quits.

#include "Autoplay.h"
#include "Explorer.h"
#include "CommandLine.h"
#include "GameHost.h"
#include "GameLoop.h"
#include "Script.h"
#include "ScriptRunner.h"
#include "TerminalPlay.h"
#include "WallShow.h"
#include "WindowModule.h"
#include "WindowTurns.h"

#include "engine/log/Log.h"
#include "engine/web/WebSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace facadia::app;

// Reads and parses the script at `source` ("-": standard input); false with `why` when it cannot
// be read as text.
bool ReadScript(const std::string& source, Script& script, std::string& why) {
    std::string text;
    std::string name = source;
    if (source == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        name = "standard input";
    } else {
        std::error_code error;
        if (std::filesystem::is_directory(source, error)) {
            why = fmt::format("the script '{}' is a directory", source);
            return false;
        }
        std::ifstream in(source, std::ios::binary);
        if (!in) {
            why = fmt::format("cannot read the script '{}'", source);
            return false;
        }
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            why = fmt::format("cannot read the script '{}'", source);
            return false;
        }
    }
    // A picture or a program given by mistake: one line, not a screenful of its bytes.
    const bool binary = std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 && b != '\n' && b != '\r' && b != '\t' && b != '\f';
    });
    if (binary) {
        why = fmt::format("the script '{}' is not text (it holds control bytes)", name);
        return false;
    }
    script = Script::Parse(text, name);
    return true;
}

// The screens the script names exist in the built game; says which do not.
bool ScreensExist(const Script& script, engine::World& world) {
    const std::vector<std::string> errors = ScriptRunner::CheckScreens(script, world.GetScene());
    for (const auto& e : errors) fmt::print(stderr, "{}\n", e);
    return errors.empty();
}

WallPicture::Colour ColourFor(ColorMode mode) {
    const char* colorTerm = std::getenv("COLORTERM");
    const bool truecolour = colorTerm && (std::string(colorTerm) == "truecolor" || std::string(colorTerm) == "24bit");
    if (mode == ColorMode::Never) return WallPicture::Colour::None;
    if (mode == ColorMode::Auto) {
        const char* term = std::getenv("TERM");
        if (!::isatty(STDOUT_FILENO) || std::getenv("NO_COLOR") || !term || std::string(term) == "dumb")
            return WallPicture::Colour::None;
    }
    return truecolour ? WallPicture::Colour::TrueColour : WallPicture::Colour::Palette256;
}

// Builds the game; when it cannot start, says why in one line and sets the exit code.
std::unique_ptr<GameHost> StartGame(const AppOptions& options, bool windowed, int& exitCode) {
    ExitCode failure = ExitCode::Aborted;
    std::string why;
    std::unique_ptr<GameHost> host = GameHost::Create(options, windowed, failure, why);
    if (!host) {
        // The game's log has said it already unless the log is quieter than errors.
        if (failure != ExitCode::DataDirInUse || engine::Log::Level() > engine::LogLevel::Error)
            fmt::print(stderr, "facadia: {}\n", why);
        exitCode = ToInt(failure);
    }
    return host;
}

// The game in the desktop window, on the real clock, until the window is closed. A script is
// played in the window when one is given, and the screenshot, if asked for, is of its end.
int RunWindow(const AppOptions& options, const Script* script) {
    int failed = 0;
    std::unique_ptr<GameHost> host = StartGame(options, true, failed);
    if (!host) return failed;
    engine::World& world = host->World();
    if (script && !ScreensExist(*script, world)) return ToInt(ExitCode::ScriptFailed);
    facadia::sdl::WindowModuleRun run;
    run.seconds = options.seconds;
    const std::string screenshot = options.screenshot.string();
    if (!screenshot.empty()) run.screenshot = screenshot.c_str();
    const std::string contrast = options.contrast.string();
    if (!contrast.empty()) run.contrast = contrast.c_str();
    // A picture left at that path by an earlier run must not pass for this run's.
    std::error_code none;
    const auto before = std::filesystem::last_write_time(options.screenshot, none);
    const bool existed = !screenshot.empty() && !none;
    // With a script the picture waits for its end (a thousand years of game time is "never").
    run.screenshotAfter = script ? 1000.0 * 365 * 86400 : options.screenshotAfter;
    ExitCode code = ExitCode::Ok;
    int shown = 0;
    if (!script) {
        shown = WindowModule::Instance().RunWindowed(world, run);
    } else {
        WindowTurns turns;
        GameLoop loop(world, options.stepMicros, false, options.seconds);
        loop.SetStepper([&turns] { return turns.Frame(); });
        ScriptRunner::Result result;
        std::thread player([&] {
            try {
                if (turns.WaitForFirstFrame()) result = ScriptRunner::Run(*script, loop);
            } catch (const std::exception& e) {
                result.passed = false;
                result.message = fmt::format("facadia: the script stopped: {}", e.what());
            }
            turns.Finish();
        });
        run.frame = [](void* user) { return static_cast<WindowTurns*>(user)->AfterFrame(); };
        run.user = &turns;
        shown = WindowModule::Instance().RunWindowed(world, run);
        turns.Close();
        player.join();
        if (!result.passed) {
            fmt::print(stderr, "{}\n", result.message);
            code = ExitCode::ScriptFailed;
        }
    }
    if (!host->Game().QuitRequested()) host->Game().Quit();
    host.reset();
    if (shown != 0) return ToInt(ExitCode::Aborted);
    std::error_code missing;
    const auto after = std::filesystem::last_write_time(options.screenshot, missing);
    if (!screenshot.empty() && code == ExitCode::Ok && (missing || (existed && after == before))) {
        fmt::print(stderr, "facadia: the screenshot was not written to '{}'\n", screenshot);
        return ToInt(ExitCode::Aborted);
    }
    return ToInt(code);
}

int Run(int argc, char** argv) {
    AppOptions options;
    if (auto code = CommandLine::Parse(argc, argv, options)) return ToInt(*code);

    engine::LogLevel level = engine::LogLevel::Warning;
    engine::Log::ParseLevel(options.logLevel, level);
    engine::Log::SetLevel(level);

    Script script;
    if (!options.script.empty()) {
        std::string unreadable;
        if (!ReadScript(options.script, script, unreadable)) {
            fmt::print(stderr, "facadia: {}\n", unreadable);
            return ToInt(ExitCode::BadOptions);
        }
        if (!script.errors.empty()) {
            for (const auto& e : script.errors) fmt::print(stderr, "{}\n", e);
            return ToInt(ExitCode::ScriptFailed);
        }
    }

    if (options.explore > 0) {
        Explorer explorer(options, options.seed.value_or(1));
        return ToInt(explorer.RunAndPrint(options.explore, stdout));
    }

    if (options.play) {
        if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
            fmt::print(stderr, "facadia: --play needs a terminal to read keys from and draw in\n");
            return ToInt(ExitCode::BadOptions);
        }
        options.headless = true;
        options.realtime = true;
    }

    std::string why;
    if (options.canOpenWindow) {
        if (WindowModule::Instance().HasDisplay(&why)) return 0;
        fmt::print(stderr, "facadia: {}\n", why);
        return 1;
    }

    // The network library and the libraries it pulls in take milliseconds to map, and the game's
    // first request (the tuning, before the main screen) needs them: they are mapped on a thread
    // of their own while the game builds its scene. Joined when the run ends.
    std::jthread preloadNetwork([] { engine::WebSystem::PreloadLibrary(); });

    // A plain run has nobody driving it, so it runs at a player's pace instead of spinning.
    const bool plain = options.script.empty() && options.autoplay == 0 && !options.play;
    const bool wantsWindow = plain || !options.screenshot.empty();
    if (!options.headless) {
        if (wantsWindow && WindowModule::Instance().HasDisplay(&why))
            return RunWindow(options, options.script.empty() ? nullptr : &script);
        if (!options.screenshot.empty()) {
            fmt::print(stderr, "facadia: --screenshot needs the window ({})\n", why);
            return ToInt(ExitCode::Aborted);
        }
        fmt::print(stderr, "facadia: running headless ({})\n",
                   plain ? why : std::string("scripts and the autoplay run without a window unless --screenshot asks for one"));
    }

    int failed = 0;
    std::unique_ptr<GameHost> host = StartGame(options, false, failed);
    if (!host) return failed;

    GameLoop loop(host->World(), options.stepMicros, options.realtime || plain, options.seconds);
    std::unique_ptr<WallShow> show;
    if (options.show && !options.play) {
        const WallPicture::Colour colour = ColourFor(options.color);
        show = std::make_unique<WallShow>(stdout, colour, ::isatty(STDOUT_FILENO) != 0);
        loop.AddObserver([s = show.get()] { s->OnFrame(); });
    }

    ExitCode code = ExitCode::Ok;
    if (!options.script.empty() && !ScreensExist(script, host->World())) code = ExitCode::ScriptFailed;
    if (code == ExitCode::Ok && !options.script.empty()) {
        const ScriptRunner::Result result = ScriptRunner::Run(script, loop);
        if (!result.passed) {
            fmt::print(stderr, "{}\n", result.message);
            code = ExitCode::ScriptFailed;
        }
    }
    if (code == ExitCode::Ok && options.autoplay > 0 && !loop.Ended()) {
        Autoplay autoplay(loop, stdout, show.get());
        code = autoplay.Run(options.autoplay, why);
        if (code != ExitCode::Ok) {
            engine::Log::Error("autoplay stopped: {}", why);
            fmt::print(stderr, "facadia: autoplay stopped: {}\n", why);
        }
    }
    if (options.play) TerminalPlay(loop, STDIN_FILENO, stdout, ColourFor(options.color)).Run();
    if (plain)
        while (!loop.Ended()) loop.Step();

    // Quitting runs the game's quit handling (the leave time stone) and saves the store.
    if (!host->Game().QuitRequested()) host->Game().Quit();
    host.reset();
    return ToInt(code);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        engine::Log::Error("facadia stopped: {}", e.what());
        fmt::print(stderr, "facadia: stopped: {}\n", e.what());
        return ToInt(ExitCode::Aborted);
    }
}
