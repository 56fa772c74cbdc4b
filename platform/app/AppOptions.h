#pragma once
// Everything the command line of `facadia` can set, with the defaults a player gets.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace facadia::app {

enum class ColorMode { Auto, Always, Never };

struct AppOptions {
    /// Run without a window even where a display exists.
    bool headless = false;
    /// Pace frames to the wall clock; otherwise the simulated clock runs as fast as it can.
    bool realtime = false;
    /// Game time added per frame, in microseconds (simulated clock).
    std::int64_t stepMicros = 16'667;
    /// Data directory (record, logs, downloads); empty: the default search.
    std::filesystem::path dataDir;
    /// Resource roots searched before the built-in ones, first match wins.
    std::vector<std::filesystem::path> resourceRoots;
    /// Base address of the tuning document; empty: the one the configuration names.
    std::string configAddress;
    /// Address of the analytics remote configuration; empty: none (never ready).
    std::string analyticsConfigAddress;
    /// House-ad network settings as "name=value,..." (see HouseAdSettings).
    std::string adSettings;
    /// Seed of the shared random generator; none: from the clock.
    std::optional<std::uint32_t> seed;
    /// Seconds added to the system clock the game reads (time stones, the offline gift).
    std::int64_t clockOffsetSeconds = 0;
    /// debug, info, warning, error or off.
    std::string logLevel = "warning";
    /// Script of player actions; "-" reads standard input; empty: none.
    std::string script;
    /// Levels to play automatically from the saved progress; 0: none.
    int autoplay = 0;
    /// Actions to explore the game at random with (from `seed`), checking it after each; 0: none.
    long explore = 0;
    /// Draw each wall as text as it is painted.
    bool show = false;
    /// A person plays in this terminal (headless, real time).
    bool play = false;
    ColorMode color = ColorMode::Auto;
    /// Stop after this much game time (seconds); 0: run until the game quits.
    double seconds = 0.0;
    /// Write a PNG of the window here and stop (at the end of the script, else after
    /// `screenshotAfter` seconds of game time); empty: none.
    std::filesystem::path screenshot;
    double screenshotAfter = 2.0;
    /// With the screenshot, write how well each text on the screen reads (its contrast against
    /// what is drawn around it) here, one line a text; empty: none.
    std::filesystem::path contrast;
    /// Only say whether a window can open here (exit 0) or not (exit 1, with the reason).
    bool canOpenWindow = false;
};

}  // namespace facadia::app
