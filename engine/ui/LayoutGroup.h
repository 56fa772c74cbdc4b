#pragma once
// The base of layout groups, which place the active children of their object inside its
// rectangle. A group anchors each child it places at its own top left corner and sets its size and
// anchored position; the children's own children are left to them.
//
// Groups run during the layout pass (`UiLayout`), not when a field changes: build or move
// widgets, then read positions after the next frame or after `Canvas::ForceUpdateCanvases()`.

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/TextAnchor.h"

#include <vector>

namespace engine {

/// Inner margins in canvas units.
struct RectOffset {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void Awake() override;
    void OnDestroy() override;

    /// Places the children.
    virtual void SetLayout() = 0;
    /// The size this group needs for its children, padding included.
    virtual glm::vec2 PreferredSize() const = 0;

    /// The children this group lays out, in sibling order: active, with a rect transform, and
    /// not marked to be ignored.
    std::vector<RectTransform*> LayoutChildren() const;
    /// A child's preferred size: its layout element's, else its current one.
    static glm::vec2 PreferredSizeOf(const RectTransform& child);

protected:
    /// This object's rectangle (empty if it has no rect transform yet).
    UiRect OwnRect() const;
    /// Puts `child` with its top left corner at `topLeft` (measured from the top left of `own`,
    /// this object's rectangle, y downwards) and gives it `size`.
    void Place(RectTransform& child, const UiRect& own, glm::vec2 topLeft, glm::vec2 size) const;
};

}  // namespace engine
