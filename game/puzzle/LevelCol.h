#pragma once
// One column of a wall: its cell codes from the bottom row (index 0) upwards.

#include "engine/json/JsonFields.h"

#include <string>
#include <vector>

namespace FacadiaEditor::Scripts {

struct LevelCol {
    std::vector<std::string> rows;

    static constexpr auto JsonFields() { return engine::JsonFieldList(engine::JsonField("rows", &LevelCol::rows)); }
};

}  // namespace FacadiaEditor::Scripts
