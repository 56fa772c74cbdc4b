#include "engine/json/Json.h"

#include <fmt/format.h>

#include <vector>

namespace engine {

namespace {

// Thrown from the parser callback to abandon a document; the partial tree it leaves behind is
// within the limits, so tearing it down is safe and quick.
struct TooDeep {};
struct TooWide {};

}  // namespace

std::string_view StripBom(std::string_view text) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
    return text;
}

JsonResult ParseJson(std::string_view text, Json& out, int maxDepth, int maxMembers) {
    text = StripBom(text);
    std::vector<int> members;  // per open array or object, how many keys it has so far
    const auto limit = [&](int depth, Json::parse_event_t event, Json&) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                if (depth >= maxDepth) throw TooDeep{};
                members.push_back(0);
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!members.empty()) members.pop_back();
                break;
            case Json::parse_event_t::key:
                if (!members.empty() && ++members.back() > maxMembers) throw TooWide{};
                break;
            default: break;
        }
        return true;
    };
    try {
        Json parsed = Json::parse(text.begin(), text.end(), limit);
        out = std::move(parsed);
        return JsonResult::Ok();
    } catch (const TooDeep&) {
        return JsonResult::Fail(fmt::format("nesting deeper than {} levels", maxDepth));
    } catch (const TooWide&) {
        return JsonResult::Fail(fmt::format("an object with more than {} members", maxMembers));
    } catch (const Json::exception& e) {
        return JsonResult::Fail(e.what());
    } catch (const std::exception& e) {
        return JsonResult::Fail(e.what());
    }
}

std::string DumpJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
