/*
 * Slides a content rectangle behind a viewport, by drag or by normalized position. Measuring and
 * limiting happen in the viewport's own space: ContentInView finds the content there, Allowed
 * trims an offset, and MoveInView turns the result into a change of anchored position. The scroll
 * position is read back from the rectangles each time.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

glm::vec2 VectorInto(const Transform& t, glm::vec3 worldVector) {
    // A w of 0 leaves out the matrix's translation: this converts a movement, not a point.
    const glm::vec4 v = t.WorldToLocalMatrix() * glm::vec4(worldVector, 0.0f);
    return {v.x, v.y};
}

glm::vec3 VectorOutOf(const Transform& t, glm::vec2 localVector) {
    return glm::vec3(t.LocalToWorldMatrix() * glm::vec4(localVector, 0.0f, 0.0f));
}

}  // namespace

void ScrollRect::Awake() {
    RectTransform::Of(gameObject());
    UiLayout::Join(*this);
}

void ScrollRect::OnDestroy() { UiLayout::Leave(*this); }

void ScrollRect::OnCloned(const CloneMap& map) {
    // Without remapping, the copy's references would still name the original's objects.
    content = map.Remap(content);
    viewport = map.Remap(viewport);
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

UiRect ScrollRect::ContentInView() const {
    const RectTransform* c = content.Get();
    const RectTransform* v = View();
    if (!c || !v) return {};
    // Starts inside out, so the first corner sets both bounds. Using all four corners gives the
    // enclosing box even when the content is scaled or rotated.
    glm::vec2 lo{1e30f}, hi{-1e30f};
    for (const glm::vec3& corner : c->WorldCorners()) {
        const glm::vec2 p = v->WorldToLocal({corner.x, corner.y});
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void ScrollRect::MoveInView(glm::vec2 offset) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v || offset == glm::vec2{0.0f}) return;
    // The anchored position is measured in the space of the content's parent, so the offset goes
    // from view to world and then into that space.
    const glm::vec3 world = VectorOutOf(v->transform(), offset);
    const Transform* parent = c->transform().Parent();
    const glm::vec2 local = parent ? VectorInto(*parent, world) : glm::vec2{world.x, world.y};
    c->SetAnchoredPosition(c->AnchoredPosition() + local);
}

glm::vec2 ScrollRect::Allowed(glm::vec2 offset) const {
    if (!horizontal) offset.x = 0.0f;
    if (!vertical) offset.y = 0.0f;
    const RectTransform* c = content.Get();
    const RectTransform* v = View();
    if (movementType != MovementType::Clamped || !c || !v) return offset;
    const UiRect inView = ContentInView();
    const UiRect view = v->Rect();
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        float lo = inView.Min()[axis], hi = inView.Max()[axis];
        // A content smaller than the viewport counts as one of the viewport's size that grows
        // away from its pivot, so that it stays against the edge its pivot names.
        const float excess = view.Size()[axis] - (hi - lo);
        // With a view of 0..100 and content at 60..100 with pivot 1, the excess of 60 all goes
        // below: it counts as 0..100 and cannot move.
        if (excess > 0.0f) {
            const float pivot = c->Pivot()[axis];
            lo -= excess * pivot;
            hi += excess * (1.0f - pivot);
        }
        // Its high edge at or above the view's, its low edge at or below.
        const float least = view.Max()[axis] - hi;
        // The max keeps the range from turning inside out, which clamp does not allow. With a view
        // of 0..100 and content at -50..150, least is -50 and most 50, so an offset of 80 becomes
        // 50.
        const float most = std::max(least, view.Min()[axis] - lo);
        offset[axis] = std::clamp(offset[axis], least, most);
    }
    return offset;
}

void ScrollRect::ScrollBy(glm::vec2 screenDelta) {
    RectTransform* v = View();
    if (!content || !v) return;
    MoveInView(Allowed(VectorInto(v->transform(), {screenDelta.x, screenDelta.y, 0.0f})));
}

void ScrollRect::KeepContentInLimits() {
    if (movementType != MovementType::Clamped || !content || !View()) return;
    // A small tolerance: a content that is within its limits is left exactly where it is.
    glm::vec2 offset = Allowed(glm::vec2(0.0f));
    for (int axis = 0; axis < 2; ++axis)
        if (std::abs(offset[axis]) < 1e-3f) offset[axis] = 0.0f;
    MoveInView(offset);
}

void ScrollRect::OnBeginDrag(const PointerEventData& /*eventData*/) {}

void ScrollRect::OnDrag(const PointerEventData& eventData) { ScrollBy(eventData.delta); }

void ScrollRect::OnEndDrag(const PointerEventData& /*eventData*/) {}

float ScrollRect::Normalized(int axis) const {
    const RectTransform* v = View();
    if (!content || !v) return 0.0f;
    const UiRect c = ContentInView();
    const UiRect view = v->Rect();
    const float range = c.Size()[axis] - view.Size()[axis];
    // Content no larger than the view has no range to divide by, so the answer is just one end or
    // the other.
    if (range <= 0.0f) return view.Min()[axis] > c.Min()[axis] ? 1.0f : 0.0f;
    // 0 when the low edges meet, 1 when the high edges do. A view of 0..100 over content at
    // -50..150 gives 50 / 100 = 0.5.
    return (view.Min()[axis] - c.Min()[axis]) / range;
}

void ScrollRect::SetNormalized(int axis, float value) {
    const RectTransform* v = View();
    if (!content || !v) return;
    const UiRect c = ContentInView();
    const UiRect view = v->Rect();
    const float range = c.Size()[axis] - view.Size()[axis];
    if (range <= 0.0f) return;
    glm::vec2 offset{0.0f};
    // The inverse of Normalized: in that example, 0.25 wants the low edge at -25, so the offset is
    // 25. Allowed is not consulted, so this also moves an axis that dragging may not; the clamped
    // value keeps the content covering the view.
    offset[axis] = (view.Min()[axis] - std::clamp(value, 0.0f, 1.0f) * range) - c.Min()[axis];
    MoveInView(offset);
}

float ScrollRect::VerticalNormalizedPosition() const { return Normalized(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }
float ScrollRect::HorizontalNormalizedPosition() const { return Normalized(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }

}  // namespace engine
