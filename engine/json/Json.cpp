#include "engine/json/Json.h"

#include <fmt/format.h>

namespace engine {

namespace {

// Thrown from the parser callback to abandon a document that nests too deeply; the partial tree
// it leaves behind is at most `maxDepth` levels deep, so tearing it down is safe.
struct TooDeep {
    int depth;
};

}  // namespace

std::string_view StripBom(std::string_view text) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
    return text;
}

JsonResult ParseJson(std::string_view text, Json& out, int maxDepth) {
    text = StripBom(text);
    const auto limitDepth = [maxDepth](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= maxDepth)
            throw TooDeep{depth};
        return true;
    };
    try {
        Json parsed = Json::parse(text.begin(), text.end(), limitDepth);
        out = std::move(parsed);
        return JsonResult::Ok();
    } catch (const TooDeep&) {
        return JsonResult::Fail(fmt::format("nesting deeper than {} levels", maxDepth));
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
