/*
 * Sends each formatted line first to the live captures and then, if it passes the level, to one
 * spdlog logger. That logger is built on first use with a stderr sink, and SetFile adds or swaps a
 * file sink behind it. The threshold and the capture chain are process-wide state.
 */
#include "engine/log/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

// Innermost live capture, the head of a list linked through _outer; null while nothing captures.
LogCapture* g_capture = nullptr;
LogLevel g_level = LogLevel::Info;

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
        case LogLevel::Off: return spdlog::level::off;
    }
    return spdlog::level::info;
}

spdlog::logger& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto l = std::make_shared<spdlog::logger>("facadia", sink);
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        l->set_level(spdlog::level::trace);  // filtering happens in Log::Write
        // Warnings and errors are flushed at once; lower lines may wait in the sink's buffer.
        l->flush_on(spdlog::level::warn);
        return l;
    }();
    return *logger;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    // Runs before the level check, so a Debug line is captured even at the default Info. Nested
    // captures each get their own copy.
    for (LogCapture* c = g_capture; c; c = c->_outer) c->_lines.push_back({level, std::string(line)});
    // With g_level at Off, Error still compares lower and is dropped. A line written at Off would
    // pass that comparison, hence the second test.
    if (level < g_level || level == LogLevel::Off) return;
    Logger().log(ToSpd(level), "{}", line);
}

void Log::SetLevel(LogLevel level) { g_level = level; }
LogLevel Log::Level() { return g_level; }

bool Log::ParseLevel(std::string_view text, LogLevel& level) {
    static constexpr std::pair<std::string_view, LogLevel> names[] = {
        {"debug", LogLevel::Debug}, {"info", LogLevel::Info}, {"warning", LogLevel::Warning},
        {"error", LogLevel::Error}, {"off", LogLevel::Off}};
    for (auto [name, value] : names) {
        if (text == name) {
            level = value;
            return true;
        }
    }
    return false;
}

bool Log::SetFile(const std::string& path) {
    auto& sinks = Logger().sinks();
    // Sink 0 is stderr; cutting back to it drops the previous file, so at most one file is
    // attached.
    if (sinks.size() > 1) sinks.resize(1);
    if (path.empty()) return true;
    try {
        sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(path));
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        Error("Log: cannot write the log file '{}': {}", path, e.what());
        return false;
    }
}

LogCapture::LogCapture() : _outer(g_capture) { g_capture = this; }
// Restoring _outer relies on captures ending in reverse order of construction, as scoped locals
// do.
LogCapture::~LogCapture() { g_capture = _outer; }

bool LogCapture::Contains(std::string_view fragment, LogLevel level) const {
    for (const auto& l : _lines)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : _lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& l : _lines) n += l.level == level;
    return n;
}

}  // namespace engine
