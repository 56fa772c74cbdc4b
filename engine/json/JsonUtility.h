#pragma once
// The JSON utility of the game: a described struct (see JsonFields.h) to compact text in
// declaration order, text to a new object, and text applied onto an existing object.
//
// Applying is all or nothing: the text is read into a copy, and only a copy read without error
// replaces the object, so a bad document (wrong type, out-of-range number, truncated text, too
// deep) leaves every field as it was. Keys the type does not describe are ignored. Errors are
// logged with the `source` name and returned.

#include "engine/json/Json.h"
#include "engine/json/JsonCodec.h"
#include "engine/json/JsonFields.h"
#include "engine/log/Log.h"

#include <string>
#include <string_view>

namespace engine {

/// `value` as a JSON tree, fields in declaration order.
template <JsonDescribed T>
Json ToJsonTree(const T& value) {
    return json_detail::Write(value);
}

/// `value` as compact JSON text, fields in declaration order, no white space.
template <JsonDescribed T>
std::string ToJson(const T& value) {
    return DumpJson(json_detail::Write(value));
}

/// Applies the fields present in `tree` onto `target`; on error `target` is unchanged.
template <JsonDescribed T>
JsonResult ApplyJsonTree(const Json& tree, T& target, std::string_view source = "JSON") {
    T copy = target;
    JsonReadPath path;
    try {
        json_detail::Read(tree, copy, path);
    } catch (const JsonFieldError& e) {
        Log::Error("{}: {}", source, e.what());
        return JsonResult::Fail(e.what());
    }
    target = std::move(copy);
    return JsonResult::Ok();
}

/// Parses `text` and applies its fields onto `target` (missing keys keep their values, a present
/// list replaces the list); on error `target` is unchanged.
template <JsonDescribed T>
JsonResult ApplyJson(std::string_view text, T& target, std::string_view source = "JSON") {
    Json tree;
    if (JsonResult parsed = ParseJson(text, tree); !parsed) {
        Log::Error("{}: {}", source, parsed.error);
        return parsed;
    }
    return ApplyJsonTree(tree, target, source);
}

/// Replaces `out` by a default-constructed T with the text's fields applied; on error `out` is
/// unchanged.
template <JsonDescribed T>
JsonResult FromJson(std::string_view text, T& out, std::string_view source = "JSON") {
    T fresh{};
    JsonResult result = ApplyJson(text, fresh, source);
    if (result) out = std::move(fresh);
    return result;
}

/// Reads one value of any supported field type from `tree` into `out` (in place: a described
/// struct keeps the fields `tree` does not name). On error the returned text says where; `out`
/// may then be partly written, so read into a copy when that matters.
template <class T>
JsonResult ReadJsonValue(const Json& tree, T& out) {
    JsonReadPath path;
    try {
        json_detail::Read(tree, out, path);
    } catch (const JsonFieldError& e) {
        return JsonResult::Fail(e.what());
    }
    return JsonResult::Ok();
}

}  // namespace engine
