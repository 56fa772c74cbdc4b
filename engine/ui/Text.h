#pragma once
// A text label: UTF-8 text drawn in the widget's rectangle.

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

#include <string>

namespace engine {

class Text final : public ComponentOf<Text, Graphic> {
public:
    std::string text;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
};

}  // namespace engine
