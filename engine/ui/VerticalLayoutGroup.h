#pragma once
// Stacks the children from the top down, `spacing` apart.

#include "engine/ui/LayoutGroup.h"

namespace engine {

class VerticalLayoutGroup final : public ComponentOf<VerticalLayoutGroup, LayoutGroup> {
public:
    float spacing = 0.0f;
    /// The group sets the children's widths (to fill the inner width with `childForceExpandWidth`,
    /// else to their preferred width); otherwise it keeps them.
    bool childControlWidth = false;
    /// The group sets the children's heights to their preferred heights, sharing out the spare
    /// height among them with `childForceExpandHeight`; otherwise it keeps them.
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void SetLayout() override;
    glm::vec2 PreferredSize() const override;
};

}  // namespace engine
