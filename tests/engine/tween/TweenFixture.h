#pragma once
// A 1 ms world with a few objects to tween, and a small component whose colour and fill stand in
// for the images and materials that tween through properties.

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Property.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace facadia::test {

struct Swatch : engine::ComponentOf<Swatch> {
    glm::vec4 color{1.0f, 0.5f, 0.25f, 1.0f};
    float fill = 0.0f;
};

inline constexpr engine::Property<glm::vec4> kSwatchColor{
    [](engine::Tracked& o) { return static_cast<Swatch&>(o).color; },
    [](engine::Tracked& o, glm::vec4 c) { static_cast<Swatch&>(o).color = c; }};
inline constexpr engine::Property<float> kSwatchFill{
    [](engine::Tracked& o) { return static_cast<Swatch&>(o).fill; },
    [](engine::Tracked& o, float f) { static_cast<Swatch&>(o).fill = f; }};

class TweenTestBase : public ::testing::Test {
protected:
    std::unique_ptr<engine::World> world = MakeWorld();

    engine::Transform& NewObject(const char* name = "object") {
        return world->GetScene().CreateObject(name).transform();
    }
    void Run(std::int64_t frames) { world->RunFrames(frames); }
};

/// The yaw (degrees about y, in -180..180) of a rotation that turns about y only.
inline float Yaw(glm::quat q) {
    const glm::vec3 forward = q * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(forward.x, forward.z));
}

}  // namespace facadia::test
