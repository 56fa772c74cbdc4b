#pragma once
// JSON documents on nlohmann::json (key order kept), parsed and written defensively.
//
// Parsing strips a leading byte-order mark, refuses nesting deeper than a limit (the library's
// dump, copy and comparison recurse and overflow the stack on very deep trees), refuses objects
// with more members than a limit (the ordered object looks for a duplicate key on every insert,
// so a megabyte of distinct keys takes tens of seconds), and turns every library failure into an
// error text. Writing is compact and replaces invalid UTF-8 instead of
// throwing.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::ordered_json;

/// Nesting deeper than this many arrays and objects is refused while parsing.
inline constexpr int kJsonMaxDepth = 128;
/// An object with more members than this is refused while parsing.
inline constexpr int kJsonMaxMembers = 1024;

/// The outcome of a parse or apply: ok, or the reason it failed.
struct JsonResult {
    bool ok = true;
    std::string error;

    explicit operator bool() const { return ok; }
    static JsonResult Ok() { return {}; }
    static JsonResult Fail(std::string why) { return {false, std::move(why)}; }
};

/// Parses `text` into `out`; on failure `out` is untouched and the error is returned (not logged).
JsonResult ParseJson(std::string_view text, Json& out, int maxDepth = kJsonMaxDepth, int maxMembers = kJsonMaxMembers);

/// Compact text of `value`; invalid UTF-8 in strings comes out as U+FFFD.
std::string DumpJson(const Json& value);

/// `text` without a leading UTF-8 byte-order mark.
std::string_view StripBom(std::string_view text);

}  // namespace engine
