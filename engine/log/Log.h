#pragma once
// The debug log: one logger for the whole process, on spdlog.
//
// Game code writes fixed debug lines with `Log::Info`; failures go to `Log::Error` with enough
// context to find the cause. Tests capture lines with `LogCapture`.

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error, Off };

class Log {
public:
    template <class... Args>
    static void Debug(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    /// Writes one line at the given level (the untemplated entry point).
    static void Write(LogLevel level, std::string_view line);

    /// Lines below this level are dropped. The default is Info.
    static void SetLevel(LogLevel level);
    static LogLevel Level();

    /// Parses "debug", "info", "warning", "error" or "off"; false for anything else.
    static bool ParseLevel(std::string_view text, LogLevel& level);

    /// Also writes every line to this file (appending); an empty path stops doing so.
    static bool SetFile(const std::string& path);
};

/// Records every line written while it lives (whatever the level setting), for tests.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return _lines; }
    /// True when some line at `level` contains `fragment`.
    bool Contains(std::string_view fragment, LogLevel level) const;
    /// True when some line at any level contains `fragment`.
    bool Contains(std::string_view fragment) const;
    /// How many lines at `level` were written.
    int Count(LogLevel level) const;
    void Clear() { _lines.clear(); }

private:
    friend class Log;
    std::vector<Line> _lines;
    LogCapture* _outer = nullptr;
};

}  // namespace engine
