/*
 * Builds shapes as closures that measure signed distance, each paired with a bounding box. The
 * primitives work out both from their parameters, while the combining functions move the closures
 * of their operands into a new one and derive its box from theirs. No distance is evaluated while
 * a shape is being built; every point asked later runs through the whole nest of closures. Y grows
 * downward, which is why straight up is minus y in the star and the sector.
 */
#include "Sdf.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace assets::sdf {

namespace {

Shape Make(std::function<float(glm::vec2)> f, glm::vec2 lo, glm::vec2 hi) { return {std::move(f), lo, hi}; }

// With y pointing down a positive angle turns clockwise on the picture: (1, 0) turned by 90
// degrees becomes (0, 1).
glm::vec2 Rotate(glm::vec2 p, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

}  // namespace

Shape Circle(glm::vec2 c, float r) {
    return Make([c, r](glm::vec2 p) { return glm::length(p - c) - r; }, c - r, c + r);
}

Shape Ellipse(glm::vec2 c, glm::vec2 radii) {
    const float small = std::min(radii.x, radii.y);
    // Scaling by the smaller radius keeps the result from exceeding the true distance. Both radii
    // must be nonzero, as they divide the point.
    return Make([c, radii, small](glm::vec2 p) { return (glm::length((p - c) / radii) - 1.0f) * small; }, c - radii,
                c + radii);
}

Shape RoundRect(glm::vec2 c, glm::vec2 half, float radius, float degrees) {
    radius = std::min({radius, half.x, half.y});
    const float turn = glm::radians(degrees);
    const float reach = glm::length(half);
    // A turned rectangle gets a square box of its half diagonal, which holds it at any angle: half
    // sizes 3 and 4 give 5.
    const glm::vec2 box = degrees == 0 ? half : glm::vec2(reach);
    return Make(
        [c, half, radius, turn](glm::vec2 p) {
            // The point is turned back instead of the rectangle being turned, so the rest can work
            // with axis-aligned sides.
            const glm::vec2 local = turn == 0 ? p - c : Rotate(p - c, -turn);
            // q is measured from the inner rectangle that the corner radius rolls around. Beyond a
            // corner both parts are positive and their length gives the arc; inside, the larger
            // negative part gives the depth.
            const glm::vec2 q = glm::abs(local) - half + radius;
            return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
        },
        c - box, c + box);
}

Shape Ring(glm::vec2 c, float r, float w) {
    return Make([c, r, w](glm::vec2 p) { return std::abs(glm::length(p - c) - r) - w * 0.5f; }, c - r - w, c + r + w);
}

Shape Capsule(glm::vec2 a, glm::vec2 b, float w) {
    const float r = w * 0.5f;
    return Make(
        [a, b, r](glm::vec2 p) {
            const glm::vec2 pa = p - a, ba = b - a;
            const float len2 = glm::dot(ba, ba);
            // When both ends coincide the stroke becomes a disc around a, without a division by
            // zero.
            const float h = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
            return glm::length(pa - ba * h) - r;
        },
        glm::min(a, b) - r, glm::max(a, b) + r);
}

Shape Polygon(std::span<const glm::vec2> points, float rounding) {
    // The points are copied because the span may view a vector that is gone before the shape is
    // used, as Star's is. At least one point is needed, and neighbouring points must differ.
    std::vector<glm::vec2> v(points.begin(), points.end());
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec2& p : v) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Make(
        [v = std::move(v), rounding](glm::vec2 p) {
            // Distance to the nearest edge, signed by the even-odd rule.
            float d = glm::dot(p - v[0], p - v[0]);
            bool inside = false;
            // j trails i and starts at the last point, which closes the outline without repeating
            // the first one.
            for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
                const glm::vec2 e = v[j] - v[i], w = p - v[i];
                const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
                d = std::min(d, glm::dot(b, b));
                // One end counts as above and the other does not, so a ray through a shared corner
                // is not counted twice, and level edges are skipped before the division by their
                // height.
                if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
                    inside = !inside;
            }
            return (inside ? -std::sqrt(d) : std::sqrt(d)) - rounding;
        },
        lo - rounding, hi + rounding);
}

Shape Star(glm::vec2 c, float outer, float inner, int points, float rounding) {
    std::vector<glm::vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float angle = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(points);
        // Polygon grows its outline by the rounding, so the points are pulled in first: outer 50
        // with rounding 2 puts them at 48 and the tips reach 50.
        const float r = (i % 2 == 0 ? outer : inner) - rounding;
        v.push_back(c + glm::vec2(std::sin(angle), -std::cos(angle)) * r);
    }
    return Polygon(v, rounding);
}

Shape Sector(glm::vec2 c, float r, float from, float to) {
    const float a0 = glm::radians(from), a1 = glm::radians(to);
    return Make(
        [c, r, a0, a1](glm::vec2 p) {
            const glm::vec2 q = p - c;
            const float disc = glm::length(q) - r;
            // Angle clockwise from straight up, in [0, 2 pi).
            float angle = std::atan2(q.x, -q.y);
            if (angle < 0) angle += glm::two_pi<float>();
            const float mid = (a0 + a1) * 0.5f, half = (a1 - a0) * 0.5f;
            float off = std::abs(angle - mid);
            // Takes the shorter way round, so a sector may cross straight up: from -30 to 30, a
            // point at 350 is 350 from the middle, which becomes 10 and lies inside.
            off = std::min(off, glm::two_pi<float>() - off);
            // Distance outside the wedge, measured along the arc at this radius.
            const float wedge = (off - half) * glm::length(q);
            return std::max(disc, wedge);
        },
        c - r, c + r);
}

Shape Union(Shape a, Shape b) {
    const glm::vec2 lo = glm::min(a.min, b.min), hi = glm::max(a.max, b.max);
    return Make([fa = std::move(a.distance), fb = std::move(b.distance)](glm::vec2 p) { return std::min(fa(p), fb(p)); },
                lo, hi);
}

Shape Subtract(Shape a, Shape b) {
    // Cutting can only remove from a, so its box still holds the result.
    const glm::vec2 lo = a.min, hi = a.max;
    return Make([fa = std::move(a.distance), fb = std::move(b.distance)](glm::vec2 p) { return std::max(fa(p), -fb(p)); },
                lo, hi);
}

Shape Intersect(Shape a, Shape b) {
    const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
    return Make([fa = std::move(a.distance), fb = std::move(b.distance)](glm::vec2 p) { return std::max(fa(p), fb(p)); },
                lo, hi);
}

Shape Grow(Shape s, float by) {
    // Shrinking keeps the old box, which is larger than needed but still holds the shape.
    const glm::vec2 lo = s.min - std::max(by, 0.0f), hi = s.max + std::max(by, 0.0f);
    return Make([f = std::move(s.distance), by](glm::vec2 p) { return f(p) - by; }, lo, hi);
}

Shape Offset(Shape s, glm::vec2 offset) {
    const glm::vec2 lo = s.min + offset, hi = s.max + offset;
    return Make([f = std::move(s.distance), offset](glm::vec2 p) { return f(p - offset); }, lo, hi);
}

}  // namespace assets::sdf
