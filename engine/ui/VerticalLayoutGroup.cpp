/*
 * Measures and places a column of children. PreferredSize adds up the heights and takes the widest
 * child; SetLayout works inside the actual rectangle, first choosing each child's size, then
 * sharing out spare height, then walking down from the aligned top edge.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

namespace engine {

glm::vec2 VerticalLayoutGroup::PreferredSize() const {
    const auto children = LayoutChildren();
    float width = 0.0f;
    float height = 0.0f;
    for (const RectTransform* c : children) {
        const glm::vec2 s = PreferredSizeOf(*c);
        width = std::max(width, s.x);
        height += s.y;
    }
    // Three children at spacing 10 add 20. Without the check, size() - 1 on an empty list would
    // wrap to a huge unsigned value.
    if (!children.empty()) height += spacing * static_cast<float>(children.size() - 1);
    return {width + padding.left + padding.right, height + padding.top + padding.bottom};
}

void VerticalLayoutGroup::SetLayout() {
    const auto children = LayoutChildren();
    if (children.empty()) return;
    const UiRect rect = OwnRect();
    const glm::vec2 inner{rect.width - padding.left - padding.right, rect.height - padding.top - padding.bottom};

    std::vector<glm::vec2> sizes;
    float total = spacing * static_cast<float>(children.size() - 1);
    for (const RectTransform* c : children) {
        const glm::vec2 preferred = PreferredSizeOf(*c);
        const glm::vec2 current = c->Rect().Size();
        glm::vec2 s{childControlWidth ? (childForceExpandWidth ? inner.x : preferred.x) : current.x,
                    childControlHeight ? preferred.y : current.y};
        sizes.push_back(s);
        total += s.y;
    }
    // With an inner height of 100 and three children of 20 at spacing 5, total is 70, so each
    // child grows by 10. Children that overflow are not shrunk.
    if (childControlHeight && childForceExpandHeight && total < inner.y) {
        const float extra = (inner.y - total) / static_cast<float>(children.size());
        for (glm::vec2& s : sizes) s.y += extra;
        total = inner.y;
    }

    const glm::vec2 align = AlignmentFractions(childAlignment);
    float y = padding.top + (inner.y - total) * align.y;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const float x = padding.left + (inner.x - sizes[i].x) * align.x;
        Place(*children[i], rect, {x, y}, sizes[i]);
        y += sizes[i].y + spacing;
    }
}

}  // namespace engine
