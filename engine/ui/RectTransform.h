#pragma once
// The rectangle of a UI widget, laid out against its parent's rectangle.
//
// A RectTransform is a component beside the object's ordinary Transform and drives it: the
// Transform stays the single truth for where the object is (its local position is the pivot's
// position in the parent's rectangle space, its local scale is the widget's scale), so tweens,
// parenting and point conversion work on widgets exactly as on 3D objects. The rect transform
// adds what a widget needs on top: anchors (a region of the parent's rectangle, as fractions),
// a pivot (the point of its own rectangle that the position refers to, as fractions), a size
// delta (the size beyond the anchored region) and the anchored position (the pivot's offset from
// its anchor reference point). When a rectangle's size, anchors or pivot change, every rect
// transform below it keeps its anchored position, so children anchored to an edge follow it.
//
// Coordinates: x to the right, y up. A root canvas maps its space onto screen pixels, origin at
// the bottom left, so the world position of a widget is its position on screen.

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <array>

namespace engine {

/// A rectangle: its lower left corner and its size.
struct UiRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    /// Lower left corner.
    glm::vec2 Min() const { return {x, y}; }
    /// Upper right corner.
    glm::vec2 Max() const { return {x + width, y + height}; }
    /// Width and height.
    glm::vec2 Size() const { return {width, height}; }
    /// The middle.
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// True when `p` lies inside or on the border.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

enum class RectAxis { Horizontal, Vertical };

class RectTransform final : public ComponentOf<RectTransform> {
public:
    RectTransform() = default;
    /// A copy keeps the original's anchored position, applied once the copy is in its new parent.
    RectTransform(const RectTransform& other);
    /// Places the copy at its anchored position in its new parent's rectangle (a template is laid
    /// out against no parent, so its local positions only hold there).
    void OnCloned(const CloneMap& map) override;

    /// The object's rect transform, adding one if it has none.
    static RectTransform& Of(GameObject& object);

    /// The anchors (fractions of the parent's rectangle), pivot (fractions of this one) and size
    /// beyond the anchored region; setting any of them keeps the anchored positions below.
    glm::vec2 AnchorMin() const { return _anchorMin; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    glm::vec2 Pivot() const { return _pivot; }
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(glm::vec2 a);
    void SetAnchorMax(glm::vec2 a);
    /// Both anchors at once (a single point when equal).
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 p);
    void SetSizeDelta(glm::vec2 s);
    /// Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    /// The pivot's offset from the anchor reference point, in the parent's rectangle space.
    glm::vec2 AnchoredPosition() const;
    /// Moves the pivot to `p` from the anchor reference point.
    void SetAnchoredPosition(glm::vec2 p);

    /// The rectangle in this object's own space (the pivot is at the origin).
    UiRect Rect() const;
    /// The parent's rect transform, or null at the top of a UI tree.
    RectTransform* ParentRect() const;

    /// The corners in world space: lower left, upper left, upper right, lower right.
    std::array<glm::vec3, 4> WorldCorners() const;
    /// The world position of the rectangle's centre (on screen, for widgets of a root canvas).
    glm::vec3 WorldCenter() const;
    /// True when a world point (a screen point for a root canvas) falls in the rectangle.
    bool ContainsWorldPoint(glm::vec2 point) const;
    /// A world point in this object's own space (where `Rect()` lives).
    glm::vec2 WorldToLocal(glm::vec2 point) const;

private:
    glm::vec2 AnchorReference() const;
    glm::vec2 LocalXY() const;
    void SetLocalXY(glm::vec2 p);
    // Applies `change` to this rectangle while everything below it keeps its anchored position.
    template <class F>
    void ChangeKeepingPositions(F&& change);

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _sizeDelta{100.0f};
    // Set on a copy until it is placed in its new parent.
    glm::vec2 _copiedAnchoredPosition{0.0f};
    bool _placeCopy = false;
};

}  // namespace engine
