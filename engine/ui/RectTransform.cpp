/*
 * Derives a widget's rectangle on demand from its anchors, pivot, size delta and the parent's
 * rectangle; no computed rectangle is cached. The position is stored only in the Transform, and
 * the anchored position is that position less the anchor reference. A change of size, anchors or
 * pivot can therefore shift anchored positions in the whole subtree, so the setters record them
 * first and write them back afterwards.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"

#include <limits>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Goes on through objects that have no rect transform, so rectangles deeper down are recorded too.
void CollectRects(Transform& t, std::vector<std::pair<RectTransform*, glm::vec2>>& out) {
    for (int i = 0; i < t.ChildCount(); ++i) {
        Transform& child = t.GetChild(i);
        if (auto* r = child.gameObject().GetComponent<RectTransform>()) out.emplace_back(r, r->AnchoredPosition());
        CollectRects(child, out);
    }
}

}  // namespace

// The anchored position is read from the original here because it depends on the original's
// parent; the copy cannot work it out until it has its own parent.
RectTransform::RectTransform(const RectTransform& other)
    : ComponentOf(other),
      _anchorMin(other._anchorMin),
      _anchorMax(other._anchorMax),
      _pivot(other._pivot),
      _sizeDelta(other._sizeDelta),
      _copiedAnchoredPosition(other.AnchoredPosition()),
      _placeCopy(true) {}

// The flag makes this happen once: a later call leaves the position alone.
void RectTransform::OnCloned(const CloneMap& /*map*/) {
    if (!_placeCopy) return;
    _placeCopy = false;
    SetAnchoredPosition(_copiedAnchoredPosition);
}

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return *r;
    return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = transform().Parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

UiRect RectTransform::Rect() const {
    glm::vec2 span{0.0f};
    // Point anchors (most widgets) give a size that does not depend on the parent's.
    if (_anchorMin != _anchorMax)
        if (const RectTransform* parent = ParentRect()) span = parent->Rect().Size() * (_anchorMax - _anchorMin);
    const glm::vec2 size = span + _sizeDelta;
    const glm::vec2 min = -_pivot * size;
    return {min.x, min.y, size.x, size.y};
}

// The pivot also picks the point within the anchored region: for a parent spanning -200 to 200,
// anchors 0 to 1 and pivot 0.25, the reference is -100. Without a parent rectangle it is zero, so
// anchored and local positions agree.
glm::vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return glm::vec2{0.0f};
    const UiRect p = parent->Rect();
    const glm::vec2 lo = p.Min() + p.Size() * _anchorMin;
    const glm::vec2 hi = p.Min() + p.Size() * _anchorMax;
    return lo + (hi - lo) * _pivot;
}

glm::vec2 RectTransform::LocalXY() const {
    const glm::vec3 p = transform().LocalPosition();
    return {p.x, p.y};
}

void RectTransform::SetLocalXY(glm::vec2 p) {
    const glm::vec3 old = transform().LocalPosition();
    transform().SetLocalPosition({p.x, p.y, old.z});
}

glm::vec2 RectTransform::AnchoredPosition() const { return LocalXY() - AnchorReference(); }

void RectTransform::SetAnchoredPosition(glm::vec2 p) { SetLocalXY(AnchorReference() + p); }

// All positions must be read before `change` runs, because afterwards they would be measured from
// the new references. `change` must not add or remove objects below, as the list holds plain
// pointers. The cost grows with the size of the subtree.
template <class F>
void RectTransform::ChangeKeepingPositions(F&& change) {
    std::vector<std::pair<RectTransform*, glm::vec2>> kept;
    kept.emplace_back(this, AnchoredPosition());
    CollectRects(transform(), kept);
    change();
    for (auto& [rect, anchored] : kept) rect->SetAnchoredPosition(anchored);
}

void RectTransform::SetAnchorMin(glm::vec2 a) { SetAnchors(a, _anchorMax); }
void RectTransform::SetAnchorMax(glm::vec2 a) { SetAnchors(_anchorMin, a); }

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    // An unchanged value returns early and spares the walk over the subtree.
    if (min == _anchorMin && max == _anchorMax) return;
    ChangeKeepingPositions([&] {
        _anchorMin = min;
        _anchorMax = max;
    });
}

void RectTransform::SetPivot(glm::vec2 p) {
    if (p == _pivot) return;
    ChangeKeepingPositions([&] { _pivot = p; });
}

void RectTransform::SetSizeDelta(glm::vec2 s) {
    if (s == _sizeDelta) return;
    ChangeKeepingPositions([&] { _sizeDelta = s; });
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = axis == RectAxis::Horizontal ? 0 : 1;
    glm::vec2 span{0.0f};
    if (const RectTransform* parent = ParentRect()) span = parent->Rect().Size() * (_anchorMax - _anchorMin);
    glm::vec2 delta = _sizeDelta;
    // The size delta is what the anchored region lacks: for a span of 300 and a wanted size of 320
    // it becomes 20. The other axis keeps its delta.
    delta[i] = size - span[i];
    SetSizeDelta(delta);
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    const UiRect r = Rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.x, r.y, 0.0f}), t.TransformPoint({r.x, r.y + r.height, 0.0f}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f}), t.TransformPoint({r.x + r.width, r.y, 0.0f})};
}

glm::vec3 RectTransform::WorldCenter() const {
    const glm::vec2 c = Rect().Center();
    return transform().TransformPoint({c.x, c.y, 0.0f});
}

glm::vec2 RectTransform::WorldToLocal(glm::vec2 point) const {
    // Widgets are flat: the point is mapped through the rectangle's own plane, so a widget whose
    // depth is scaled to nothing (a zoom to (7, 7, 0), say) still maps points as it is drawn.
    const Transform& t = transform();
    const glm::vec3 origin = t.TransformPoint(glm::vec3(0.0f));
    const glm::vec3 ax = t.TransformPoint({1.0f, 0.0f, 0.0f}) - origin;
    const glm::vec3 ay = t.TransformPoint({0.0f, 1.0f, 0.0f}) - origin;
    // Solves d = ax * u + ay * v for u and v by determinants. At scale 2, ax is (2, 0) and ay is
    // (0, 2), so det is 4 and d = (6, 4) gives (3, 2).
    const float det = ax.x * ay.y - ax.y * ay.x;
    // The axes are parallel or zero on screen, so there is no answer; NaN fails each comparison in
    // `UiRect::Contains`, so such a point counts as outside.
    if (det == 0.0f) return glm::vec2(std::numeric_limits<float>::quiet_NaN());
    const glm::vec2 d = point - glm::vec2(origin);
    return {(d.x * ay.y - d.y * ay.x) / det, (ax.x * d.y - ax.y * d.x) / det};
}

bool RectTransform::ContainsWorldPoint(glm::vec2 point) const {
    // A widget scaled to nothing covers nothing (and has no inverse to map the point with).
    const glm::vec3 s = transform().LossyScale();
    if (s.x == 0.0f || s.y == 0.0f) return false;
    return Rect().Contains(WorldToLocal(point));
}

}  // namespace engine
