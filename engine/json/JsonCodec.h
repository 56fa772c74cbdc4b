#pragma once
// Reading and writing values of described structs and of the field types they may hold:
// bool, integers, floating point, enums (as their number), strings, glm vectors ({"x":..} like
// the authoring tools write them, or [x, y, ...]), std::vector, std::map with string keys, raw
// Json, and nested described structs.
//
// Reading is strict about types and ranges: 12.7 or 1e30 into an int, 1e300 into a float, a
// string into a number are errors naming the field, never a truncation. Nested structs are
// applied onto the value they already hold (missing keys keep it); a present list or map
// replaces the old one, its elements built from default values.

#include "engine/json/Json.h"
#include "engine/json/JsonFields.h"

#include <glm/glm.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

/// A value that does not fit the field it is read into; `what()` names the field.
class JsonFieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Tracks the path of the value being read, so that errors can say where they are.
class JsonReadPath {
public:
    /// Throws a `JsonFieldError` for the current path.
    [[noreturn]] void Fail(std::string_view what) const;
    /// Steps into an object's member.
    void PushKey(std::string_view key);
    /// Steps into a list's element.
    void PushIndex(std::size_t index);
    /// Steps back out to a length that `Size` returned before stepping in.
    void Pop(std::size_t toSize) { _path.resize(toSize); }
    /// The length of the path text, to return to with `Pop`.
    std::size_t Size() const { return _path.size(); }
    /// The path as text ("entries[2].moves"); empty at the top.
    const std::string& Text() const { return _path; }

private:
    std::string _path;
};

namespace json_detail {

const char* KindName(const Json& j);

template <class T>
concept GlmVector = requires { typename T::value_type; } && std::is_same_v<T, glm::vec<T::length(), typename T::value_type, glm::defaultp>>;

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

// Doubles exactly representable at the two ends of an integer type's range: the type holds d
// when lo <= d < hiExclusive.
template <class I>
bool DoubleFits(double d) {
    constexpr int bits = std::numeric_limits<I>::digits;  // value bits, sign excluded
    const double hiExclusive = std::ldexp(1.0, bits);
    const double lo = std::is_signed_v<I> ? -hiExclusive : 0.0;
    return d >= lo && d < hiExclusive;
}

template <class I>
bool IntegerFits(std::int64_t v) {
    using L = std::numeric_limits<I>;
    if constexpr (std::is_signed_v<I>) return v >= static_cast<std::int64_t>(L::min()) && v <= static_cast<std::int64_t>(L::max());
    else return v >= 0 && static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(L::max());
}

template <class I>
bool UnsignedFits(std::uint64_t v) {
    return v <= static_cast<std::uint64_t>(std::numeric_limits<I>::max());
}

template <class I>
I ReadInteger(const Json& j, JsonReadPath& path) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (!UnsignedFits<I>(v)) path.Fail("integer " + std::to_string(v) + " out of range");
        return static_cast<I>(v);
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (!IntegerFits<I>(v)) path.Fail("integer " + std::to_string(v) + " out of range");
        return static_cast<I>(v);
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d) path.Fail("expected an integer, got " + DumpJson(j));
        if (!DoubleFits<I>(d)) path.Fail("integer " + DumpJson(j) + " out of range");
        return static_cast<I>(d);
    }
    path.Fail(std::string("expected an integer, got ") + KindName(j));
}

// A float written as the shortest decimal that reads back as the same float (0.1f as 0.1, not
// 0.10000000149011612).
Json FloatToJson(float f);

template <class T>
void Read(const Json& j, T& out, JsonReadPath& path);
template <class T>
Json Write(const T& value);

template <JsonDescribed T>
void ReadFields(const Json& j, T& out, JsonReadPath& path) {
    if (!j.is_object()) path.Fail(std::string("expected an object, got ") + KindName(j));
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    auto it = j.find(field.name);
                    if (it == j.end()) return;
                    const std::size_t mark = path.Size();
                    path.PushKey(field.name);
                    Read(*it, out.*(field.member), path);
                    path.Pop(mark);
                }(),
                ...);
        },
        JsonDescription<T>::Fields());
}

template <class T>
void Read(const Json& j, T& out, JsonReadPath& path) {
    if constexpr (std::is_same_v<T, Json>) {
        out = j;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) path.Fail(std::string("expected true or false, got ") + KindName(j));
        out = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(j, path));
    } else if constexpr (std::is_integral_v<T>) {
        out = ReadInteger<T>(j, path);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) path.Fail(std::string("expected a number, got ") + KindName(j));
        const double d = j.get<double>();
        if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            path.Fail("number " + DumpJson(j) + " out of range");
        out = static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) path.Fail(std::string("expected a string, got ") + KindName(j));
        out = j.get_ref<const std::string&>();
    } else if constexpr (GlmVector<T>) {
        constexpr int n = T::length();
        static const char* const axes[] = {"x", "y", "z", "w"};
        const std::size_t mark = path.Size();
        if (j.is_array()) {
            if (j.size() != static_cast<std::size_t>(n)) path.Fail("expected " + std::to_string(n) + " numbers");
            for (int i = 0; i < n; ++i) {
                path.PushIndex(static_cast<std::size_t>(i));
                Read(j[static_cast<std::size_t>(i)], out[i], path);
                path.Pop(mark);
            }
        } else if (j.is_object()) {
            for (int i = 0; i < n; ++i) {
                auto it = j.find(axes[i]);
                if (it == j.end()) continue;
                path.PushKey(axes[i]);
                Read(*it, out[i], path);
                path.Pop(mark);
            }
        } else {
            path.Fail(std::string("expected a vector, got ") + KindName(j));
        }
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) path.Fail(std::string("expected a list, got ") + KindName(j));
        T list;
        list.reserve(j.size());
        const std::size_t mark = path.Size();
        for (std::size_t i = 0; i < j.size(); ++i) {
            path.PushIndex(i);
            typename T::value_type element{};
            Read(j[i], element, path);
            list.push_back(std::move(element));
            path.Pop(mark);
        }
        out = std::move(list);
    } else if constexpr (IsStringMap<T>::value) {
        if (!j.is_object()) path.Fail(std::string("expected an object, got ") + KindName(j));
        T map;
        const std::size_t mark = path.Size();
        for (auto it = j.begin(); it != j.end(); ++it) {
            path.PushKey(it.key());
            typename T::mapped_type element{};
            Read(it.value(), element, path);
            map.insert_or_assign(it.key(), std::move(element));
            path.Pop(mark);
        }
        out = std::move(map);
    } else if constexpr (JsonDescribed<T>) {
        ReadFields(j, out, path);
    } else {
        static_assert(sizeof(T) == 0, "this type cannot be read from JSON: describe it with JsonFields()");
    }
}

template <class T>
Json Write(const T& value) {
    if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatToJson(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (GlmVector<T>) {
        static const char* const axes[] = {"x", "y", "z", "w"};
        Json j = Json::object();
        for (int i = 0; i < T::length(); ++i) j[axes[i]] = Write(value[i]);
        return j;
    } else if constexpr (IsVector<T>::value) {
        Json j = Json::array();
        for (const auto& element : value) j.push_back(Write(static_cast<const typename T::value_type&>(element)));
        return j;
    } else if constexpr (IsStringMap<T>::value) {
        Json j = Json::object();
        for (const auto& [key, element] : value) j[key] = Write(element);
        return j;
    } else if constexpr (JsonDescribed<T>) {
        Json j = Json::object();
        std::apply([&](const auto&... field) { ((j[field.name] = Write(value.*(field.member))), ...); },
                   JsonDescription<T>::Fields());
        return j;
    } else {
        static_assert(sizeof(T) == 0, "this type cannot be written as JSON: describe it with JsonFields()");
    }
}

}  // namespace json_detail

}  // namespace engine
