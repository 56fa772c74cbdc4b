/*
 * Turns script text into typed steps without touching a running game. Parse cuts the text into
 * lines, Split cuts a line into words, and MakeStep checks the words and fills a ScriptStep. A bad
 * line adds a message to the errors and parsing goes on, so one pass reports the problems of the
 * whole script. A caller has to look at the errors before using the steps, since the good lines
 * are kept beside them.
 */
#include "Script.h"

#include "sdk/ads/HouseAdSettings.h"
#include "engine/log/Log.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <map>

namespace facadia::app {
namespace {

using Kind = ScriptStep::Kind;
using Check = ScriptStep::Check;

// The longest wait a line may ask for, in seconds of game time (a day): far beyond any run, and
// far inside what the clock's ticks can count.
constexpr double kMaxSeconds = 24.0 * 60 * 60;
// The farthest a drag may start or go from the screen's corner, in pixels.
constexpr double kMaxPixels = 100'000;

// The whole word must be a finite number. "2.5" passes; "5s" fails because parsing stops before
// the end, an empty word fails at once, and "inf" or "nan" is parsed but then refused by isfinite.
bool Number(const std::string& word, double& value) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

// A number of seconds from 0 to kMaxSeconds; the reason when `word` is not one.
bool Seconds(const std::string& word, double& value, std::string& why) {
    if (Number(word, value) && value >= 0 && value <= kMaxSeconds) return true;
    why = fmt::format("'{}' is not a number of seconds from 0 to {}", word, kMaxSeconds);
    return false;
}

// The check words of `expect`, three of which `wait-until` also uses. The map is built on the
// first call and shared afterwards.
const std::map<std::string, Check, std::less<>>& Checks() {
    static const std::map<std::string, Check, std::less<>> checks{
        {"text", Check::Text},           {"contains", Check::Contains},
        {"visible", Check::Visible},     {"hidden", Check::Hidden},     {"pressable", Check::Pressable},
        {"interactable", Check::Interactable}, {"not-interactable", Check::NotInteractable},
        {"on", Check::On},               {"off", Check::Off}};
    return checks;
}

// One line's words into a step; the reason when they do not make one.
bool MakeStep(const std::vector<std::string>& w, ScriptStep& step, std::string& why) {
    // There must be at least one word; Parse skips empty lines before calling. `args` leaves out
    // the action, so "press Canvas/Main/Play" has one argument, in w[1].
    const std::string& action = w[0];
    const std::size_t args = w.size() - 1;
    // Sets the reason and returns false, so a branch can report a wrong count and leave in one
    // statement.
    auto wrongCount = [&](const char* usage) {
        why = fmt::format("'{}' takes {}", action, usage);
        return false;
    };
    if (action == "press") {
        if (args != 1) return wrongCount("one widget path");
        step.kind = Kind::Press;
        step.path = w[1];
        return true;
    }
    if (action == "swipe") {
        // Unit directions with y pointing up, so "up" is (0, 1). The runner passes them to the
        // loop as they are.
        static const std::map<std::string, glm::vec2, std::less<>> dirs{
            {"up", {0, 1}}, {"down", {0, -1}}, {"left", {-1, 0}}, {"right", {1, 0}}};
        if (args != 1) return wrongCount("a direction: up, down, left or right");
        auto it = dirs.find(w[1]);
        if (it == dirs.end()) {
            why = fmt::format("unknown swipe direction '{}' (up, down, left or right)", w[1]);
            return false;
        }
        step.kind = Kind::Swipe;
        step.by = it->second;
        return true;
    }
    if (action == "drag") {
        if (args != 4) return wrongCount("four numbers: X Y DX DY (pixels)");
        double v[4];
        // The numbers start at w[1], after the action. The limit is on the size of the value, so a
        // negative offset such as -300 is accepted. All four are checked before the step is
        // filled.
        for (int i = 0; i < 4; ++i)
            if (!Number(w[static_cast<std::size_t>(i) + 1], v[i]) || std::abs(v[i]) > kMaxPixels) {
                why = fmt::format("'{}' is not a number of pixels from -{} to {}", w[static_cast<std::size_t>(i) + 1],
                                  kMaxPixels, kMaxPixels);
                return false;
            }
        step.kind = Kind::Drag;
        step.from = {static_cast<float>(v[0]), static_cast<float>(v[1])};
        step.by = {static_cast<float>(v[2]), static_cast<float>(v[3])};
        return true;
    }
    if (action == "wait") {
        if (args != 1) return wrongCount("a number of seconds");
        if (!Seconds(w[1], step.seconds, why)) return false;
        step.kind = Kind::Wait;
        return true;
    }
    // Must come before the general `wait-until` branch, which would take "main-view" for a widget
    // path. In this form a second argument can only be a time, so "wait-until main-view visible"
    // is refused by Seconds.
    if (action == "wait-until" && args >= 1 && w[1] == "main-view") {
        if (args > 2) return wrongCount("main-view and at most seconds");
        step.kind = Kind::WaitMainView;
        // The default goes in first and is overwritten only when the line gives a time of its own.
        step.seconds = 30.0;
        if (args == 2 && !Seconds(w[2], step.seconds, why)) return false;
        return true;
    }
    if (action == "wait-until") {
        if (args != 2 && args != 3) return wrongCount("a widget path, visible, hidden or pressable, and at most seconds");
        if (w[2] != "visible" && w[2] != "hidden" && w[2] != "pressable") {
            why = fmt::format("'wait-until' waits for visible, hidden or pressable, not '{}'", w[2]);
            return false;
        }
        step.kind = Kind::WaitUntil;
        step.path = w[1];
        // The lookup cannot miss, because the three words let through above are all keys of the
        // map. A word added to that test must be added to Checks() too, or this would dereference
        // end().
        step.check = Checks().find(w[2])->second;
        step.seconds = 30.0;
        if (args == 3 && !Seconds(w[3], step.seconds, why)) return false;
        return true;
    }
    if (action == "back") {
        if (args != 0) return wrongCount("nothing after it");
        step.kind = Kind::Back;
        return true;
    }
    if (action == "clock") {
        if (args != 1) return wrongCount("a number of seconds");
        step.kind = Kind::Clock;
        // The kind is already set if the number turns out bad, which does no harm: Parse drops the
        // step when false comes back.
        return Seconds(w[1], step.seconds, why);
    }
    if (action == "ads") {
        if (args != 1) return wrongCount("a list of name=value settings of the house-ad network");
        // The list is tried on a throwaway settings object, so a bad one is reported at parse
        // time. The step keeps the text, and the runner applies it when its line is reached.
        ads::HouseAdSettings probe;
        const engine::LogLevel level = engine::Log::Level();
        // Logging is off just for the trial, since the script reports the error in its own words;
        // the former level is put back before the result is looked at.
        engine::Log::SetLevel(engine::LogLevel::Off);
        const bool good = probe.Apply(w[1]);
        engine::Log::SetLevel(level);
        if (!good) {
            why = fmt::format("'{}' is not a list of house-ad settings", w[1]);
            return false;
        }
        step.kind = Kind::Ads;
        step.text = w[1];
        return true;
    }
    if (action == "pause" || action == "resume" || action == "quit" || action == "widgets") {
        if (args != 0) return wrongCount("nothing after it");
        step.kind = action == "pause"    ? Kind::Pause
                    : action == "resume" ? Kind::Resume
                    : action == "quit"   ? Kind::Quit
                                         : Kind::Widgets;
        return true;
    }
    if (action == "expect") {
        if (args < 2) return wrongCount("a widget path and what to check");
        auto it = Checks().find(w[2]);
        if (it == Checks().end()) {
            why = fmt::format("unknown check '{}' (text, contains, visible, hidden, pressable, interactable, "
                              "not-interactable, on, off)",
                              w[2]);
            return false;
        }
        const bool withText = it->second == Check::Text || it->second == Check::Contains;
        // The text checks need a third argument and the others forbid it. `expect P text ""` is
        // valid, since Split yields an empty word for the empty quotes and the count is still 3,
        // while `expect P visible now` is refused.
        if (withText ? args != 3 : args != 2)
            return wrongCount(withText ? "a widget path, text or contains, and one quoted text"
                                       : "a widget path and one check");
        step.kind = Kind::Expect;
        step.path = w[1];
        step.check = it->second;
        if (withText) step.text = w[3];
        return true;
    }
    why = fmt::format("unknown action '{}'", action);
    return false;
}

}  // namespace

// A '#' starts a comment only where a word would begin, so `a#b` stays one word and `a #b` gives
// just `a`. Quotes likewise count only at the start of a word. On failure `words` may already hold
// the words before the open quote.
bool Script::Split(std::string_view line, std::vector<std::string>& words, std::string& why) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                    continue;
                }
                word += d;
            }
            if (!closed) {
                why = "a quoted text is not closed";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        // Reached for an empty quoted text as well, so "" counts as a word.
        words.push_back(std::move(word));
    }
    return true;
}

Script Script::Parse(std::string_view text, std::string name) {
    Script script;
    script.name = std::move(name);
    int number = 0;
    std::vector<std::string> words;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // The last line may lack a newline; the rest then becomes empty and the loop ends.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        std::string why;
        if (!Split(line, words, why)) {
            script.errors.push_back(fmt::format("{}:{}: {}", script.name, number, why));
            continue;
        }
        if (words.empty()) continue;
        ScriptStep step;
        step.line = number;
        // Copied, because `line` is only a view into the caller's text while the step outlives the
        // call.
        step.source = std::string(line);
        while (!step.source.empty() && (step.source.back() == '\r' || step.source.back() == ' ')) step.source.pop_back();
        if (MakeStep(words, step, why))
            script.steps.push_back(std::move(step));
        else
            script.errors.push_back(fmt::format("{}:{}: {}", script.name, number, why));
    }
    return script;
}

}  // namespace facadia::app
