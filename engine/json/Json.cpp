#include "engine/json/Json.h"

#include <fmt/format.h>

#include <vector>

namespace engine {

namespace {

// Why a document is refused before the parser sees it.
enum class Shape { Fine, TooDeep, TooWide };

// One linear pass over the text that checks nesting depth and members per object, so the library
// parses only documents within the limits: its recursive copy, comparison and teardown crash far
// past them, and its callback parser (the other way to enforce them) slows down sharply on long
// arrays of objects. Text that is not JSON passes here and fails in the parser.
Shape CheckShape(std::string_view text, int maxDepth, int maxMembers) {
    struct Open {
        bool object;
        int members;
    };
    std::vector<Open> open;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;  // the escaped character cannot end the string
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '{':
            case '[':
                if (static_cast<int>(open.size()) >= maxDepth) return Shape::TooDeep;
                open.push_back({c == '{', 0});
                break;
            case '}':
            case ']':
                if (!open.empty()) open.pop_back();
                break;
            case ':':
                if (!open.empty() && open.back().object && ++open.back().members > maxMembers)
                    return Shape::TooWide;
                break;
            default: break;
        }
    }
    return Shape::Fine;
}

}  // namespace

std::string_view StripBom(std::string_view text) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
    return text;
}

JsonResult ParseJson(std::string_view text, Json& out, int maxDepth, int maxMembers) {
    text = StripBom(text);
    switch (CheckShape(text, maxDepth, maxMembers)) {
        case Shape::TooDeep: return JsonResult::Fail(fmt::format("nesting deeper than {} levels", maxDepth));
        case Shape::TooWide: return JsonResult::Fail(fmt::format("an object with more than {} members", maxMembers));
        case Shape::Fine: break;
    }
    try {
        Json parsed = Json::parse(text.begin(), text.end());
        out = std::move(parsed);
        return JsonResult::Ok();
    } catch (const std::exception& e) {
        return JsonResult::Fail(e.what());
    }
}

std::string DumpJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
