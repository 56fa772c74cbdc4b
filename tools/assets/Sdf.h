#pragma once
// Signed distances (negative inside) of the shapes pictures are drawn from, in pixels. Shapes
// combine by min (union) and max (intersection, subtraction), and any distance can be grown or
// rounded by subtracting a radius.

#include <glm/vec2.hpp>

#include <functional>
#include <span>

namespace assets {

/// A shape: its signed distance at a point and a box that holds it.
struct Shape {
    std::function<float(glm::vec2)> distance;
    glm::vec2 min{0};
    glm::vec2 max{0};
};

namespace sdf {

/// A disc.
Shape Circle(glm::vec2 centre, float radius);
/// An ellipse with radii `radii` (approximate distance, exact on the axes).
Shape Ellipse(glm::vec2 centre, glm::vec2 radii);
/// A rectangle of half size `half` with corners rounded at `radius`, turned by `degrees`.
Shape RoundRect(glm::vec2 centre, glm::vec2 half, float radius, float degrees = 0);
/// A ring: the band of width `width` around a circle of radius `radius`.
Shape Ring(glm::vec2 centre, float radius, float width);
/// A stroke from `a` to `b` with round caps.
Shape Capsule(glm::vec2 a, glm::vec2 b, float width);
/// A closed polygon (any winding), its corners rounded at `rounding`.
Shape Polygon(std::span<const glm::vec2> points, float rounding = 0);
/// A star of `points` tips between `inner` and `outer` radii, the first tip straight up.
Shape Star(glm::vec2 centre, float outer, float inner, int points, float rounding = 0);
/// The sector of a disc between two angles (degrees, 0 = up, clockwise).
Shape Sector(glm::vec2 centre, float radius, float fromDegrees, float toDegrees);

/// Either shape.
Shape Union(Shape a, Shape b);
/// `a` without `b`.
Shape Subtract(Shape a, Shape b);
/// Where both shapes are.
Shape Intersect(Shape a, Shape b);
/// The shape grown by `by` pixels (shrunk when negative).
Shape Grow(Shape s, float by);
/// The shape moved by `offset`.
Shape Offset(Shape s, glm::vec2 offset);

}  // namespace sdf
}  // namespace assets
