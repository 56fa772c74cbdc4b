#pragma once
// An older level form kept for authoring: four walls as plain lists of cell-code columns. Play
// never loads it.

#include "engine/json/JsonFields.h"

#include <string>
#include <vector>

namespace Building {

struct Level {
    int id = 0;
    std::string model;
    std::vector<std::vector<std::string>> side0;
    std::vector<std::vector<std::string>> side1;
    std::vector<std::vector<std::string>> side2;
    std::vector<std::vector<std::string>> side3;
    std::string roof;

    static constexpr auto JsonFields() {
        return engine::JsonFieldList(engine::JsonField("id", &Level::id), engine::JsonField("model", &Level::model),
                                     engine::JsonField("side0", &Level::side0), engine::JsonField("side1", &Level::side1),
                                     engine::JsonField("side2", &Level::side2), engine::JsonField("side3", &Level::side3),
                                     engine::JsonField("roof", &Level::roof));
    }
};

}  // namespace Building
