#include "engine/json/JsonCodec.h"

#include <fmt/format.h>

#include <charconv>


namespace engine {

void JsonReadPath::Fail(std::string_view what) const {
    throw JsonFieldError(_path.empty() ? std::string(what) : fmt::format("{}: {}", _path, what));
}

void JsonReadPath::PushKey(std::string_view key) {
    if (!_path.empty()) _path += '.';
    _path += key;
}

void JsonReadPath::PushIndex(std::size_t index) {
    _path += fmt::format("[{}]", index);
}

namespace json_detail {

const char* KindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "an unsupported value";
    }
}

Json FloatToJson(float f) {
    if (!std::isfinite(f)) return Json(static_cast<double>(f));  // written as null, as the library does
    const std::string shortest = fmt::format("{}", f);
#if defined(__cpp_lib_to_chars)
    double d = 0.0;
    std::from_chars(shortest.data(), shortest.data() + shortest.size(), d);
    return Json(d);
#else
    // Read back by the library, which ignores the process locale's decimal separator. "2" comes
    // back as an integer; keep it floating point so that it is written as 2.0.
    return Json(Json::parse(shortest).get<double>());
#endif
}

}  // namespace json_detail

}  // namespace engine
