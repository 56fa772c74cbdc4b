#pragma once
// A colour as configuration documents write it: {"r":..,"g":..,"b":..,"a":..}, each from 0 to 1.

#include "engine/json/JsonFields.h"

#include <glm/vec4.hpp>

namespace Config {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    /// The colour as the engine's RGBA vector.
    glm::vec4 ToVec4() const { return {r, g, b, a}; }

    bool operator==(const Color&) const = default;

    static constexpr auto JsonFields() {
        return engine::JsonFieldList(engine::JsonField("r", &Color::r), engine::JsonField("g", &Color::g),
                                     engine::JsonField("b", &Color::b), engine::JsonField("a", &Color::a));
    }
};

}  // namespace Config
