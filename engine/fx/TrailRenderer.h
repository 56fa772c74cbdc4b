#pragma once
// A trail behind a moving object, headless: the world positions it passed, each kept for `time`
// seconds of game time, for the front end to draw as a ribbon. A point is added when the object
// has moved at least `minVertexDistance` since the last one.
//
// Points are sampled in the Update phase, so a move made later in a frame (by a tween) shows in
// the next frame's sample.

#include "engine/scene/Component.h"
#include "engine/time/Clock.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class TrailRenderer final : public ComponentOf<TrailRenderer> {
public:
    struct Point {
        glm::vec3 position{0.0f};
        Ticks addedAt = 0;
    };

    /// Seconds a point stays.
    float time = 5.0f;
    float minVertexDistance = 0.1f;
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    /// Adds points while true; existing points still fade out when false.
    bool emitting = true;

    void Start() override;
    void Update() override;

    /// Removes every point (after a teleport, so no ribbon joins the old place to the new).
    void Clear();
    /// Points in the trail.
    int PositionCount() const { return static_cast<int>(_points.size()); }
    /// The point at `index`, oldest first; `index` must be in 0..PositionCount()-1.
    glm::vec3 GetPosition(int index) const { return _points.at(static_cast<std::size_t>(index)).position; }
    /// The points with their ages, oldest first.
    const std::vector<Point>& Points() const { return _points; }

private:
    void Sample(Ticks now);
    std::vector<Point> _points;
    glm::vec3 _lastSample{0.0f};  // where the newest point was added, even once it has faded
    bool _sampled = false;
};

}  // namespace engine
