/*
 * Turns the program's arguments into AppOptions with CLI11 and decides whether the program should
 * go on at all. Options are bound to fields of the caller's object (the colour word goes through a
 * local string), so parsing fills them directly. What the library cannot do follows: completing
 * the base address, mapping the colour word to a mode and trying out the advert settings.
 * Relations between options are declared only after the options they name exist. Arguments that
 * cannot be used end in a message on standard error and BadOptions.
 */
#include "CommandLine.h"

#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "sdk/ads/HouseAdSettings.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cmath>

namespace facadia::app {
namespace {

// The longest run --seconds and --screenshot-after may ask for: a year of game time, far inside
// what the clock's ticks count.
constexpr double kMaxRunSeconds = 365.0 * 24 * 60 * 60;
// The farthest --clock-offset may move the system clock: a thousand years either way, far inside
// the tick arithmetic of time stones (about 29,000 years from 1601).
constexpr std::int64_t kMaxClockOffsetSeconds = 1000LL * 365 * 24 * 60 * 60;

// A number of seconds from 0 to kMaxRunSeconds; "nan" and "inf" are no number.
CLI::Validator RunSeconds() {
    // CLI11 takes an empty string from the check as acceptance and any other as the error text.
    // With the limit at 31536000, "0" and "31536000" pass, while "-1", "31536001" and "abc" are
    // refused.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = 0;
            if (CLI::detail::lexical_cast(text, value) && std::isfinite(value) && value >= 0 && value <= kMaxRunSeconds)
                return {};
            return fmt::format("'{}' is not a number of seconds from 0 to {}", text, kMaxRunSeconds);
        },
        "");
}

}  // namespace

// Fields whose options are absent from argv keep the value they came with, so the defaults are
// those already in `options`. When this returns BadOptions, some fields may have been written.
std::optional<ExitCode> CommandLine::Parse(int argc, const char* const* argv, AppOptions& options) {
    CLI::App cli{"Facadia: swipe, and a sponge slides across a wall painting every cell it passes.\n"
                 "Without a display (or with --headless) the game runs on its headless backend."};
    cli.name("facadia");
    cli.footer(kExitCodeHelp);
    cli.get_formatter()->column_width(28);
    // CLI11 writes into this string during parse, so it has to live until then; it becomes a
    // ColorMode only after parsing has succeeded.
    std::string colour = "auto";

    cli.add_flag("--headless", options.headless,
                 "Run without a window, even where a display exists (--script and --autoplay\n"
                 "run headless unless --screenshot asks for the window)");
    cli.add_flag("--can-open-window", options.canOpenWindow,
                 "Only check whether a window can open here: exit 0 if so, 1 (and why) if not");
    cli.add_flag("--realtime", options.realtime,
                 "Pace frames to the wall clock (default: as fast as possible; a plain run\n"
                 "without --script or --autoplay always runs in real time)");
    // The empty validator description, here and below, keeps the range or word list out of the
    // help text. The check itself still applies: a step of 99 is refused, 100 is accepted.
    cli.add_option("--step-us", options.stepMicros, "Game time per frame in microseconds (default: 16667)")
        ->type_name("US")
        ->check(CLI::Range(std::int64_t{100}, engine::kTicksPerSecond).description(""));
    cli.add_option("--data-dir", options.dataDir,
                   "Record, logs and downloads (default: $FACADIA_DATA_DIR, else\n"
                   "$XDG_DATA_HOME/facadia, else ~/.local/share/facadia)")
        ->type_name("DIR");
    cli.add_option("--resources", options.resourceRoots,
                   "Content root searched before the built-in ones; repeatable (default: none)")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory.description(""));
    cli.add_option("--config-url", options.configAddress,
                   "Base address of the tuning document; a / is added when missing (default: `address`\n"
                   "in Configs/GlobalConfig.json, http://127.0.0.1:8642/)")
        ->type_name("URL");
    cli.add_option("--analytics-config-url", options.analyticsConfigAddress,
                   "Analytics remote configuration (default: none, never ready)")
        ->type_name("URL");
    cli.add_option("--ads", options.adSettings,
                   "House-ad network, name=value,...: fill=0..1 latency=S request-error=B\n"
                   "show-error=B early-close=B rewarded-seconds=S interstitial-seconds=S seed=N\n"
                   "(default: fill=1,latency=0.5,early-close=0,rewarded-seconds=5,\n"
                   "interstitial-seconds=3,seed=1)")
        ->type_name("LIST");
    cli.add_option("--seed", options.seed, "Seed of the game's random generator (default: from the clock)")
        ->type_name("N");
    cli.add_option("--clock-offset", options.clockOffsetSeconds,
                   "Seconds added to the system clock, e.g. 600 = ten minutes later (default: 0)")
        ->type_name("S")
        ->check(CLI::Range(-kMaxClockOffsetSeconds, kMaxClockOffsetSeconds).description(""));
    cli.add_option("--log-level", options.logLevel,
                   "Log shown on standard error: debug, info, warning, error, off (default: warning)")
        ->type_name("LEVEL")
        ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}).description(""));
    cli.add_option("--script", options.script,
                   "Play the player actions in FILE, one a line; - reads standard input (default: none)")
        ->type_name("FILE");
    cli.add_option("--autoplay", options.autoplay,
                   "Play N levels from the saved progress with the solver's slides (default: 0)")
        ->type_name("N")
        ->check(CLI::Range(0, 100000).description(""));
    cli.add_option("--explore", options.explore,
                   "Play N random actions as a player could (from --seed, default 1), checking\n"
                   "after each that no flow strands the player or loses a gem; prints the actions\n"
                   "that led to the first violation as scripts (default: 0)")
        ->type_name("N")
        ->check(CLI::Range(0L, 100000000L).description(""));
    cli.add_flag("--show", options.show, "Draw each wall as text as it is painted");
    auto* play = cli.add_flag("--play", options.play,
                              "Play in this terminal, headless and in real time: the wall drawn, arrows\n"
                              "or WASD slide, number keys press the controls listed, Esc is back, q quits");
    cli.add_option("--color", colour, "Colours in --show: auto (when the terminal has them), always, never\n(default: auto)")
        ->type_name("WHEN")
        ->check(CLI::IsMember({"auto", "always", "never"}).description(""));
    cli.add_option("--seconds", options.seconds, "Stop after S seconds of game time (default: 0, until the game quits)")
        ->type_name("S")
        ->check(RunSeconds());
    // The pointer is kept because --contrast, --headless, --autoplay and --play are tied to this
    // option further down.
    auto* screenshot = cli.add_option("--screenshot", options.screenshot,
                                      "Open the window, write a PNG of it to FILE and stop: at the end of\n"
                                      "--script, else after --screenshot-after (default: none)")
                           ->type_name("FILE");
    cli.add_option("--screenshot-after", options.screenshotAfter,
                   "Seconds of game time before the screenshot when no script runs (default: 2)")
        ->type_name("S")
        ->check(RunSeconds());
    cli.add_option("--contrast", options.contrast,
                   "With --screenshot: write the contrast of every text on the screen against\n"
                   "what is drawn around it to FILE, one line a text (default: none)")
        ->type_name("FILE")
        ->needs(screenshot);
    // get_option throws when a name is not registered yet, so these lines must stay below the
    // options they mention. An excluded pair on one command line, such as --screenshot with
    // --headless, ends as a ParseError below.
    screenshot->excludes(cli.get_option("--headless"))->excludes(cli.get_option("--autoplay"));
    play->excludes(cli.get_option("--script"))->excludes(cli.get_option("--autoplay"))->excludes(screenshot);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so it has to be caught first or --help would be
        // reported as a mistake. exit prints the help; its return value is dropped in favour of
        // Ok.
        cli.exit(e);
        return ExitCode::Ok;
    } catch (const CLI::ParseError& e) {
        fmt::print(stderr, "facadia: {}\nRun 'facadia --help' for the options.\n", e.what());
        return ExitCode::BadOptions;
    }

    // The tuning's address is joined to the base as it stands: "http://host:1" would become port 11.
    if (!options.configAddress.empty() && options.configAddress.back() != '/') options.configAddress += '/';
    // IsMember has already limited the word to auto, always and never, so the last branch can only
    // mean auto.
    options.color = colour == "always" ? ColorMode::Always : colour == "never" ? ColorMode::Never : ColorMode::Auto;

    // Checked here rather than at the first advert, so a typo fails the run before it starts.
    if (!options.adSettings.empty()) {
        // The probe is thrown away; only whether Apply accepts the text matters, and the text
        // itself stays in `options`.
        ads::HouseAdSettings probe;
        engine::LogCapture capture;
        const engine::LogLevel level = engine::Log::Level();
        // The capture is in place before the level drops, and the old level is put back right
        // after Apply, before either outcome is handled. A refusal is then reported by the message
        // below, and later logging keeps the level it had.
        engine::Log::SetLevel(engine::LogLevel::Off);
        const bool good = probe.Apply(options.adSettings);
        engine::Log::SetLevel(level);
        if (!good) {
            // The last captured line is taken as the reason; the fixed words stand in when Apply
            // refused without logging.
            std::string why = capture.Lines().empty() ? std::string("not understood") : capture.Lines().back().text;
            fmt::print(stderr, "facadia: --ads: {}\nRun 'facadia --help' for the options.\n", why);
            return ExitCode::BadOptions;
        }
    }
    return std::nullopt;
}

}  // namespace facadia::app
