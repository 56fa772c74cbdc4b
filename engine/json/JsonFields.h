#pragma once
// Describing a struct's fields once, for the JSON utility.
//
//     struct Record {
//         int level = 1;
//         std::vector<int> owned;
//         static constexpr auto JsonFields() {
//             return engine::JsonFieldList(engine::JsonField("level", &Record::level),
//                                          engine::JsonField("owned", &Record::owned));
//         }
//     };
//
// List the fields in declaration order: that is the order they are written in. A type that
// cannot carry the static function (one of another library) specialises `JsonDescription`.

#include <tuple>

namespace engine {

/// One field: its key in the JSON object and the member it maps to.
template <class Owner, class Member>
struct JsonFieldRef {
    const char* name;
    Member Owner::*member;
};

/// A field of `Owner` under the key `name`.
template <class Owner, class Member>
constexpr JsonFieldRef<Owner, Member> JsonField(const char* name, Member Owner::*member) {
    return {name, member};
}

/// The fields of a type, in order.
template <class... Fields>
constexpr std::tuple<Fields...> JsonFieldList(Fields... fields) {
    return std::tuple<Fields...>(fields...);
}

/// Where the utility finds a type's fields: its static `JsonFields()`, or a specialisation.
template <class T>
struct JsonDescription {};

template <class T>
    requires requires { T::JsonFields(); }
struct JsonDescription<T> {
    static constexpr auto Fields() { return T::JsonFields(); }
};

/// A type whose fields are described.
template <class T>
concept JsonDescribed = requires { JsonDescription<T>::Fields(); };

}  // namespace engine
