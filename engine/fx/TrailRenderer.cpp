/*
 * Each update drops the points whose lifetime is up, then adds at most one new point.
 */
#include "engine/fx/TrailRenderer.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

void TrailRenderer::Start() { Sample(world().Clock().now); }

void TrailRenderer::Update() {
    const Ticks now = world().Clock().now;
    const Ticks life = SecondsToTicks(std::max(0.0f, time));
    std::erase_if(_points, [&](const Point& p) { return now - p.addedAt >= life; });
    Sample(now);
}

void TrailRenderer::Sample(Ticks now) {
    if (!emitting) return;
    const glm::vec3 here = transform().Position();
    // The distance is taken from the last point added, even an expired one, so an object at rest
    // gains no points after its trail has faded.
    if (_sampled && glm::distance(_lastSample, here) < minVertexDistance) return;
    _points.push_back({here, now});
    _lastSample = here;
    _sampled = true;
}

void TrailRenderer::Clear() {
    _points.clear();
    _sampled = false;
}

}  // namespace engine
