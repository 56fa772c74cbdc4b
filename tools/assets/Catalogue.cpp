/*
 * Turns the configuration text into the skins and video clips to make, plus a message for each
 * entry it has to refuse. ReadFile loads the bytes and hands them to Read, which takes the shop
 * list first and the tuning entries second. Ids and URL paths end up in output file names, so each
 * passes a character check before it enters the result. A bad entry costs only itself, while a
 * document that is not a JSON object ends the reading at once.
 */
#include "Catalogue.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <set>

namespace assets {

namespace {

// The allowed list has no slash, backslash, colon or percent sign, so a segment can neither hold a
// separator nor an escape such as %2e. Dots are needed for the extension, which is why "." and
// ".." are refused by name.
bool IsPlainSegment(std::string_view s) {
    if (s.empty() || s == "." || s == ".." || s.size() > 128) return false;
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// Stricter than a path segment: no dots, since the id serves as a name to which extensions are
// added. Bytes outside ASCII fail too.
bool IsSafeSpongeId(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

std::string ServerPathOf(std::string_view url, std::string& why) {
    std::string_view rest;
    // `rest` stays empty both when neither scheme matches and when nothing follows it. The
    // comparison is case-sensitive.
    for (std::string_view scheme : {"http://", "https://"})
        if (url.substr(0, scheme.size()) == scheme) rest = url.substr(scheme.size());
    if (rest.empty()) {
        why = "not an http(s) URL";
        return {};
    }
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) {
        why = "no path";
        return {};
    }
    // Host and port are dropped here unchecked; only the path decides where the clip goes.
    std::string_view path = rest.substr(slash + 1);
    // Cut before splitting, so characters in a query are not judged as part of the path:
    // "ads/one.mp4?x=1" becomes "ads/one.mp4".
    if (const std::size_t query = path.find_first_of("?#"); query != std::string_view::npos) path = path.substr(0, query);
    std::string out;
    while (!path.empty()) {
        const std::size_t next = path.find('/');
        const std::string_view segment = path.substr(0, next);
        // An empty segment fails as well, so "a//b.mp4" is refused and not shortened to "a/b.mp4".
        if (!IsPlainSegment(segment)) {
            why = fmt::format("path segment '{}' is not a plain name", segment);
            return {};
        }
        if (!out.empty()) out += '/';
        out += segment;
        if (next == std::string_view::npos) break;
        path = path.substr(next + 1);
    }
    // Five characters is the least that leaves a name before ".mp4", and testing the length first
    // keeps size() - 4 from wrapping around. Capital ".MP4" is refused.
    if (out.size() < 5 || out.substr(out.size() - 4) != ".mp4") {
        why = "not an .mp4 file";
        return {};
    }
    return out;
}

Catalogue Catalogue::Read(std::string_view text, std::string_view source) {
    Catalogue c;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // editors save a byte-order mark
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        c.errors.push_back(fmt::format("{}: not a JSON object", source));
        return c;
    }
    const auto shop = doc.find("shop");
    // Stays null if `shop` is absent or not an object, or if its list is absent or not an array.
    // All of these give one message, and the videos are still read.
    const nlohmann::json* list = nullptr;
    if (shop != doc.end() && shop->is_object())
        if (auto it = shop->find("spongeData"); it != shop->end() && it->is_array()) list = &*it;
    if (!list) {
        c.errors.push_back(fmt::format("{}: no shop.spongeData list", source));
    } else {
        std::set<std::string> seen;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const nlohmann::json& e = (*list)[i];
            // find is called only on objects; any other value takes end(), and the test below
            // checks is_object() before looking at the iterator.
            const auto id = e.is_object() ? e.find("id") : e.end();
            if (!e.is_object() || id == e.end() || !id->is_string()) {
                c.errors.push_back(fmt::format("{}: shop.spongeData[{}] has no string id", source, i));
                continue;
            }
            const std::string value = id->get<std::string>();
            if (!IsSafeSpongeId(value)) {
                c.errors.push_back(fmt::format("{}: shop.spongeData[{}] id '{}' cannot name a resource", source, i, value));
                continue;
            }
            // The first entry with an id wins, including its reward flag; later ones are reported
            // and dropped, as both would write to the same paths.
            if (!seen.insert(value).second) {
                c.errors.push_back(fmt::format("{}: shop.spongeData[{}] repeats id '{}'", source, i, value));
                continue;
            }
            // A missing or non-boolean flag counts as false and is not reported.
            const auto reward = e.find("isReward");
            c.sponges.push_back({value, reward != e.end() && reward->is_boolean() && reward->get<bool>()});
        }
    }
    // Videos are optional: without `data` or an `advertises` array the function returns what it
    // has, with no error added.
    const auto data = doc.find("data");
    if (data == doc.end() || !data->is_object()) return c;
    const auto ads = data->find("advertises");
    if (ads == data->end() || !ads->is_array()) return c;
    std::set<std::string> urls;
    for (std::size_t a = 0; a < ads->size(); ++a) {
        const nlohmann::json& entry = (*ads)[a];
        if (!entry.is_object()) continue;
        const auto videos = entry.find("crossVideos");
        if (videos == entry.end() || !videos->is_array()) continue;
        for (std::size_t v = 0; v < videos->size(); ++v) {
            const nlohmann::json& video = (*videos)[v];
            const auto url = video.is_object() ? video.find("url") : video.end();
            if (!video.is_object() || url == video.end() || !url->is_string()) {
                c.errors.push_back(fmt::format("{}: advertises[{}].crossVideos[{}] has no string url", source, a, v));
                continue;
            }
            const std::string value = url->get<std::string>();
            // Several tuning entries may share a video, so repeats are skipped silently. The URL
            // is remembered before it is checked, so a bad one is reported once only.
            if (!urls.insert(value).second) continue;
            std::string why;
            std::string path = ServerPathOf(value, why);
            if (path.empty()) {
                c.errors.push_back(fmt::format("{}: advertises[{}].crossVideos[{}] url '{}': {}", source, a, v, value, why));
                continue;
            }
            const auto name = video.find("name");
            c.crossVideos.push_back({name != video.end() && name->is_string() ? name->get<std::string>() : "", value,
                                     std::move(path)});
        }
    }
    return c;
}

Catalogue Catalogue::ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Catalogue c;
        c.errors.push_back(fmt::format("{}: cannot be read", file));
        return c;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration. Read returns strings of its own, so `text` may go out of scope afterwards.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Read(text, file);
}

}  // namespace assets
