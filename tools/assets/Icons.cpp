/*
 * Builds each icon as one shape by joining, cutting and clipping simple forms, without drawing
 * anything or keeping state. Points and lengths are fractions of `s` added to `c`, so an icon
 * scales and moves as a whole. Y grows downwards, and angles run clockwise from straight up. The
 * caller picks the colours and grows the returned shape when it wants an outline.
 */
#include "Icons.h"

#include <glm/trigonometric.hpp>

#include <cmath>
#include <vector>

namespace assets::icon {

using glm::vec2;

Shape Play(vec2 c, float s) {
    const vec2 pts[] = {c + vec2(-0.3f, -0.38f) * s, c + vec2(0.42f, 0) * s, c + vec2(-0.3f, 0.38f) * s};
    return sdf::Polygon(pts, s * 0.06f);
}

Shape Bag(vec2 c, float s) {
    const Shape body = sdf::RoundRect(c + vec2(0, 0.1f) * s, vec2(0.38f, 0.3f) * s, s * 0.08f);
    // The clip keeps the ring above -0.1, which is below the body's top edge at -0.2, so the cut
    // ends of the handle are hidden inside the body.
    const Shape handle = sdf::Intersect(sdf::Ring(c + vec2(0, -0.2f) * s, s * 0.18f, s * 0.08f),
                                        sdf::RoundRect(c + vec2(0, -0.3f) * s, vec2(0.4f, 0.2f) * s, 0));
    return sdf::Union(body, handle);
}

Shape Gear(vec2 c, float s) {
    Shape g = sdf::Circle(c, s * 0.3f);
    for (int i = 0; i < 8; ++i) {
        const float a = glm::radians(45.0f * static_cast<float>(i));
        // Each tooth is moved out along its angle and turned by the same angle: i = 2 gives 90
        // degrees, a tooth lying to the right. Teeth start at 0.24, inside the 0.3 disc, so no gap
        // shows.
        g = sdf::Union(std::move(g), sdf::RoundRect(c + vec2(std::sin(a), -std::cos(a)) * s * 0.34f,
                                                    vec2(0.08f, 0.1f) * s, s * 0.03f, 45.0f * static_cast<float>(i)));
    }
    // The hole is cut last, after all the unions, so that no later part can fill it again.
    return sdf::Subtract(std::move(g), sdf::Circle(c, s * 0.13f));
}

Shape Pin(vec2 c, float s) {
    const vec2 head = c + vec2(0, -0.12f) * s;
    // The upper corners lie about 0.28 from the head's centre, inside its 0.3 radius, so the point
    // runs out of the circle without a step.
    const vec2 tip[] = {head + vec2(-0.25f, 0.12f) * s, head + vec2(0.25f, 0.12f) * s, c + vec2(0, 0.46f) * s};
    return sdf::Subtract(sdf::Union(sdf::Circle(head, s * 0.3f), sdf::Polygon(tip, s * 0.02f)),
                         sdf::Circle(head, s * 0.12f));
}

Shape Bolt(vec2 c, float s) {
    const vec2 pts[] = {c + vec2(0.08f, -0.48f) * s, c + vec2(-0.3f, 0.06f) * s, c + vec2(-0.02f, 0.06f) * s,
                        c + vec2(-0.1f, 0.48f) * s,  c + vec2(0.3f, -0.08f) * s, c + vec2(0.02f, -0.08f) * s};
    return sdf::Polygon(pts, s * 0.02f);
}

Shape Video(vec2 c, float s) {
    const Shape body = sdf::RoundRect(c + vec2(-0.1f, 0) * s, vec2(0.3f, 0.24f) * s, s * 0.07f);
    const vec2 lens[] = {c + vec2(0.16f, 0) * s, c + vec2(0.46f, -0.2f) * s, c + vec2(0.46f, 0.2f) * s};
    const vec2 play[] = {c + vec2(-0.2f, -0.12f) * s, c + vec2(0.04f, 0) * s, c + vec2(-0.2f, 0.12f) * s};
    return sdf::Subtract(sdf::Union(body, sdf::Polygon(lens, s * 0.03f)), sdf::Polygon(play, s * 0.01f));
}

Shape Cross(vec2 c, float s) {
    const float r = 0.3f * s, w = 0.16f * s;
    return sdf::Union(sdf::Capsule(c + vec2(-r, -r), c + vec2(r, r), w), sdf::Capsule(c + vec2(r, -r), c + vec2(-r, r), w));
}

Shape Retry(vec2 c, float s) {
    // The sector reaches past the ring, so it trims by angle only. It leaves a 70 degree gap
    // across the top, from 330 round to 40, where the arrow head sits.
    const Shape arc = sdf::Intersect(sdf::Ring(c, s * 0.3f, s * 0.12f), sdf::Sector(c, s * 0.6f, 40, 330));
    const vec2 head[] = {c + vec2(0.02f, -0.48f) * s, c + vec2(0.34f, -0.3f) * s, c + vec2(0.02f, -0.12f) * s};
    return sdf::Union(arc, sdf::Polygon(head, s * 0.02f));
}

Shape Speaker(vec2 c, float s) {
    const vec2 cone[] = {c + vec2(-0.36f, -0.12f) * s, c + vec2(-0.18f, -0.12f) * s, c + vec2(0.04f, -0.34f) * s,
                         c + vec2(0.04f, 0.34f) * s,   c + vec2(-0.18f, 0.12f) * s,  c + vec2(-0.36f, 0.12f) * s};
    return sdf::Polygon(cone, s * 0.04f);
}

Shape SoundWaves(vec2 c, float s) {
    // 50 to 130 degrees is centred on 90, which points right, so only the right-hand arcs of the
    // two rings remain.
    const Shape right = sdf::Sector(c + vec2(-0.04f, 0) * s, s, 50, 130);
    return sdf::Intersect(sdf::Union(sdf::Ring(c + vec2(-0.04f, 0) * s, s * 0.2f, s * 0.07f),
                                     sdf::Ring(c + vec2(-0.04f, 0) * s, s * 0.38f, s * 0.07f)),
                          right);
}

// A five-pointed star reaches 0.5 above its centre but only about 0.4 below it, so moving it down
// by 0.03 makes it look centred.
Shape Star(vec2 c, float s) { return sdf::Star(c + vec2(0, 0.03f) * s, s * 0.5f, s * 0.22f, 5, s * 0.05f); }

Shape Check(vec2 c, float s) {
    const float w = 0.15f * s;
    return sdf::Union(sdf::Capsule(c + vec2(-0.3f, 0.02f) * s, c + vec2(-0.08f, 0.24f) * s, w),
                      sdf::Capsule(c + vec2(-0.08f, 0.24f) * s, c + vec2(0.32f, -0.24f) * s, w));
}

Shape Lock(vec2 c, float s) {
    const Shape body = sdf::RoundRect(c + vec2(0, 0.14f) * s, vec2(0.3f, 0.24f) * s, s * 0.06f);
    const Shape shackle = sdf::Intersect(sdf::Ring(c + vec2(0, -0.1f) * s, s * 0.18f, s * 0.09f),
                                         sdf::RoundRect(c + vec2(0, -0.22f) * s, vec2(0.4f, 0.18f) * s, 0));
    // The legs are 0.09 wide, like the ring, and run from -0.12 to 0.04. They carry the shackle
    // straight down into the body, whose top is at -0.1.
    const Shape legs = sdf::Union(sdf::RoundRect(c + vec2(-0.18f, -0.04f) * s, vec2(0.045f, 0.08f) * s, 0),
                                  sdf::RoundRect(c + vec2(0.18f, -0.04f) * s, vec2(0.045f, 0.08f) * s, 0));
    return sdf::Subtract(sdf::Union(sdf::Union(body, shackle), legs), sdf::Circle(c + vec2(0, 0.12f) * s, s * 0.06f));
}

Shape Forward(vec2 c, float s) {
    const vec2 a[] = {c + vec2(-0.4f, -0.3f) * s, c + vec2(0.02f, 0) * s, c + vec2(-0.4f, 0.3f) * s};
    const vec2 b[] = {c + vec2(0.0f, -0.3f) * s, c + vec2(0.42f, 0) * s, c + vec2(0.0f, 0.3f) * s};
    return sdf::Union(sdf::Polygon(a, s * 0.04f), sdf::Polygon(b, s * 0.04f));
}

Shape Door(vec2 c, float s) {
    const Shape frame = sdf::Subtract(sdf::RoundRect(c + vec2(-0.1f, 0) * s, vec2(0.26f, 0.42f) * s, s * 0.05f),
                                      sdf::RoundRect(c + vec2(-0.1f, 0) * s, vec2(0.16f, 0.32f) * s, s * 0.02f));
    const Shape arrow = sdf::Capsule(c + vec2(0.0f, 0) * s, c + vec2(0.36f, 0) * s, s * 0.12f);
    const vec2 head[] = {c + vec2(0.28f, -0.2f) * s, c + vec2(0.5f, 0) * s, c + vec2(0.28f, 0.2f) * s};
    return sdf::Union(frame, sdf::Union(arrow, sdf::Polygon(head, s * 0.02f)));
}

Shape Gem(vec2 c, float s) {
    const vec2 pts[] = {c + vec2(-0.28f, -0.3f) * s, c + vec2(0.28f, -0.3f) * s, c + vec2(0.48f, -0.08f) * s,
                        c + vec2(0, 0.44f) * s,      c + vec2(-0.48f, -0.08f) * s};
    return sdf::Polygon(pts, s * 0.03f);
}

// Call it with the same `c` and `s` as `Gem`: the widest corners, at 0.44, then stay inside that
// outline's 0.48.
Shape GemFacets(vec2 c, float s) {
    const vec2 top[] = {c + vec2(-0.26f, -0.28f) * s, c + vec2(0.26f, -0.28f) * s, c + vec2(0.44f, -0.08f) * s,
                        c + vec2(-0.44f, -0.08f) * s};
    const vec2 mid[] = {c + vec2(-0.16f, -0.06f) * s, c + vec2(0.16f, -0.06f) * s, c + vec2(0, 0.36f) * s};
    return sdf::Union(sdf::Polygon(top, s * 0.01f), sdf::Polygon(mid, s * 0.01f));
}

}  // namespace assets::icon
