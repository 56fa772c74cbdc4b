/*
 * Supplies what concrete layout groups share: joining and leaving the layout pass, choosing and
 * measuring children, and placing them. SetLayout in a derived group can combine these helpers,
 * passing the OwnRect it read once to each Place call.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiLayout.h"

namespace engine {

void LayoutGroup::Awake() {
    RectTransform::Of(gameObject());
    UiLayout::Join(*this);
}

void LayoutGroup::OnDestroy() { UiLayout::Leave(*this); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> children;
    const Transform& t = transform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        GameObject& child = t.GetChild(i).gameObject();
        // The child's own flag is what counts, so an inactive ancestor does not change the list.
        if (!child.ActiveSelf()) continue;
        auto* rect = child.GetComponent<RectTransform>();
        if (!rect) continue;
        const auto* element = child.GetComponent<LayoutElement>();
        if (element && element->enabled && element->ignoreLayout) continue;
        children.push_back(rect);
    }
    return children;
}

glm::vec2 LayoutGroup::PreferredSizeOf(const RectTransform& child) {
    glm::vec2 size = child.Rect().Size();
    if (const auto* element = child.gameObject().GetComponent<LayoutElement>(); element && element->enabled) {
        // Each axis is overridden separately, and 0 is a real size, not "unset".
        if (element->preferredWidth >= 0.0f) size.x = element->preferredWidth;
        if (element->preferredHeight >= 0.0f) size.y = element->preferredHeight;
    }
    return size;
}

UiRect LayoutGroup::OwnRect() const {
    const auto* rect = gameObject().GetComponent<RectTransform>();
    return rect ? rect->Rect() : UiRect{};
}

void LayoutGroup::Place(RectTransform& child, const UiRect& own, glm::vec2 topLeft, glm::vec2 size) const {
    child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    child.SetSizeDelta(size);
    // Anchored at this rectangle's top left corner, whose position the caller already knows.
    const glm::vec2 pivot = child.Pivot();
    const glm::vec3 old = child.transform().LocalPosition();
    child.transform().SetLocalPosition({own.x + topLeft.x + size.x * pivot.x,
                                        own.y + own.height - topLeft.y - size.y * (1.0f - pivot.y), old.z});
}

}  // namespace engine
