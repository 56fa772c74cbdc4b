/*
 * Turns text into HouseAdSettings fields. Apply cuts a list at its commas and each pair at its
 * first equals sign, then hands the trimmed halves to Set, which picks a parser by name. Parsers
 * write their output only on success, so a rejected value leaves its field alone.
 */
#include "HouseAdSettings.h"

#include "engine/log/Log.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace ads {
namespace {

bool ParseBool(std::string_view v, bool& out) {
    if (v == "1" || v == "true" || v == "yes" || v == "on") return out = true, true;
    // The comma expression assigns first and then returns true: the result tells whether the text
    // was understood, not which value it had.
    if (v == "0" || v == "false" || v == "no" || v == "off") return out = false, true;
    return false;
}

// Whole-text parse of a finite number. strtod rather than from_chars: the browser build's C++
// library has no floating-point from_chars.
bool ParseNumber(std::string_view v, double& out) {
    const std::string text(v);
    // strtod skips leading blanks, and for empty text it leaves end at the start, which would pass
    // the whole-text check below as 0.
    if (text.empty() || text.front() == ' ') return false;
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    // Text such as "1.5s" stops before its end and fails; "inf" and "nan" parse but are not
    // finite.
    if (end != text.c_str() + text.size() || !std::isfinite(d)) return false;
    out = d;
    return true;
}

bool ParseSeconds(std::string_view v, float& out) {
    double d = 0.0;
    if (!ParseNumber(v, d) || d < 0.0 || d > 3600.0) return false;
    out = static_cast<float>(d);
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

bool HouseAdSettings::Set(std::string_view name, std::string_view value) {
    bool ok = false;
    if (name == "fill") {
        double d = 0.0;
        ok = ParseNumber(value, d) && d >= 0.0 && d <= 1.0;
        if (ok) fillRate = d;
    } else if (name == "latency") {
        ok = ParseSeconds(value, latencySeconds);
    } else if (name == "request-error") {
        ok = ParseBool(value, requestError);
    } else if (name == "show-error") {
        ok = ParseBool(value, showError);
    } else if (name == "early-close") {
        ok = ParseBool(value, earlyClose);
    } else if (name == "rewarded-seconds") {
        ok = ParseSeconds(value, rewardedSeconds);
    } else if (name == "interstitial-seconds") {
        ok = ParseSeconds(value, interstitialSeconds);
    } else if (name == "seed") {
        std::uint32_t s = 0;
        // For an unsigned target from_chars takes no sign or leading blank, and 4294967296 fails
        // with a range error.
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), s);
        ok = ec == std::errc() && end == value.data() + value.size();
        if (ok) seed = s;
    } else {
        engine::Log::Error("House ads: unknown setting '{}'", name);
        return false;
    }
    if (!ok) engine::Log::Error("House ads: bad value '{}' for setting '{}'", value, name);
    return ok;
}

bool HouseAdSettings::Apply(std::string_view list) {
    bool ok = true;
    while (!list.empty()) {
        const auto comma = list.find(',');
        const std::string_view pair = Trim(list.substr(0, comma));
        // Advanced before any continue, so the loop always ends; the last pair leaves the list
        // empty.
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (pair.empty()) continue;
        const auto eq = pair.find('=');
        if (eq == std::string_view::npos) {
            engine::Log::Error("House ads: setting '{}' has no value (expected name=value)", pair);
            ok = false;
            continue;
        }
        // Set stands left of && so that it still runs after an earlier failure: "fill=2,seed=7"
        // sets the seed and returns false.
        ok = Set(Trim(pair.substr(0, eq)), Trim(pair.substr(eq + 1))) && ok;
    }
    return ok;
}

}  // namespace ads
