#pragma once
// A scroll view: dragging over it (or over anything inside it that does not take the drag itself)
// moves its content. With Clamped movement the content never shows past its edges: a content
// larger than the viewport always covers it, and a smaller one sits against the viewport's edge
// that its pivot names (a top pivot, the top) and does not move. A content that code moved past
// its edges comes back within them at the next layout pass, before the frame is drawn.
// There is no inertia: the content stops when the finger does.

#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect final : public ComponentOf<ScrollRect>,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    /// What moves (usually a child of the viewport).
    Ref<RectTransform> content;
    /// The visible window; this object's own rectangle when empty.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;

    void Awake() override;
    void OnDestroy() override;
    void OnBeginDrag(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnEndDrag(const PointerEventData& eventData) override;
    void OnCloned(const CloneMap& map) override;

    /// 0 with the content's bottom at the viewport's bottom, 1 with its top at the top. A content
    /// no taller than the viewport reads 1 when it reaches below the viewport's bottom, else 0.
    float VerticalNormalizedPosition() const;
    /// Scrolls so that the vertical position reads `value` (clamped to 0..1).
    void SetVerticalNormalizedPosition(float value);
    /// 0 with the content's left edge at the viewport's left, 1 with its right edge at the right.
    float HorizontalNormalizedPosition() const;
    /// Scrolls so that the horizontal position reads `value` (clamped to 0..1).
    void SetHorizontalNormalizedPosition(float value);

    /// Moves the content by a screen-space offset, within the movement limits.
    void ScrollBy(glm::vec2 screenDelta);
    /// Clamped movement: brings the content back within its limits on the axes it scrolls.
    /// The layout pass calls it every frame.
    void KeepContentInLimits();

private:
    RectTransform* View() const;
    // The content's rectangle in the viewport's space.
    UiRect ContentInView() const;
    // Moves the content by an offset given in the viewport's space.
    void MoveInView(glm::vec2 offset);
    // `offset` (viewport space) cut to what the scrolling axes and the movement limits allow.
    glm::vec2 Allowed(glm::vec2 offset) const;
    float Normalized(int axis) const;
    void SetNormalized(int axis, float value);
};

}  // namespace engine
