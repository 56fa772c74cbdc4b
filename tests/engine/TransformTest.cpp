// Transforms: Euler angles in and out, parenting, point conversion between spaces.

#include "support/TestWorld.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

using namespace engine;
using facadia::test::MakeWorld;

namespace {

::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float eps = 1e-4f) {
    // The tolerance holds for each component on its own, so one axis that is off by eps or more
    // fails the whole vector.
    if (glm::all(glm::epsilonEqual(actual, expected, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") != (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

// Angles are in degrees, and each row makes the full trip through FromEuler and ToEuler. Negative
// and oversized inputs come back as the same turn within one circle: -90 as 270, 370 as 10, -20 as
// 340.
TEST(TransformTest, EulerAnglesComeBackAsTheyWentInWrappedToZeroTo360) {
    struct Case {
        glm::vec3 in, out;
    };
    for (Case c : {Case{{0, 0, 0}, {0, 0, 0}}, Case{{0, 90, 0}, {0, 90, 0}}, Case{{0, -90, 0}, {0, 270, 0}},
                   Case{{30, 45, 60}, {30, 45, 60}}, Case{{0, 0, 370}, {0, 0, 10}},
                   Case{{10, 200, 0}, {10, 200, 0}}, Case{{-20, 0, 0}, {340, 0, 0}}}) {
        SCOPED_TRACE(::testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        // Near compares plain numbers and knows nothing of wrap-around, so 359.999 would not match
        // 0. The wider bound leaves room for float error from the trigonometry both ways.
        EXPECT_TRUE(Near(Transform::ToEuler(Transform::FromEuler(c.in)), c.out, 1e-3f));
    }
}

TEST(TransformTest, EulerOrderIsZThenXThenY) {
    // Roll first, then pitch, then yaw: forward after (90 pitch, 90 yaw) points along -y? No:
    // pitch 90 turns forward (+z) down to -y; yaw leaves -y where it is.
    const glm::quat q = Transform::FromEuler({90, 90, 0});
    // This pair of angles tells the order apart: with yaw first, forward would go to +x, and a
    // pitch about x would then leave it there.
    EXPECT_TRUE(Near(q * glm::vec3(0, 0, 1), {0, -1, 0}));
    // yaw 90 alone turns forward to +x (a left-handed, y-up world)
    EXPECT_TRUE(Near(Transform::FromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0}));
    // roll 90 alone turns right (+x) to up (+y)
    EXPECT_TRUE(Near(Transform::FromEuler({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0}));
}

// A local point is scaled, then rotated, then moved: (0, 0, 1) doubles to (0, 0, 2), yaw 90 turns
// that to (2, 0, 0), and the parent's position makes it (12, 0, 0).
TEST(TransformTest, ChildPositionsAndPointsConvertThroughTheParent) {
    auto world = MakeWorld();
    GameObject& parent = world->GetScene().CreateObject("parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = parent.CreateChild("child");
    child.transform().SetLocalPosition({0, 0, 1});

    EXPECT_TRUE(Near(child.transform().Position(), {12, 0, 0}));
    EXPECT_TRUE(Near(parent.transform().TransformPoint({0, 0, 1}), {12, 0, 0}));
    EXPECT_TRUE(Near(parent.transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1}));
    // A direction takes the rotation alone; the scale would double its length and the position
    // would add 10.
    EXPECT_TRUE(Near(parent.transform().TransformDirection({0, 0, 1}), {1, 0, 0}));
    EXPECT_TRUE(Near(child.transform().LossyScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(child.transform().EulerAngles(), {0, 90, 0}));
    // With w = 1 the matrix applies its translation, so this is the child's own origin in world
    // space.
    const glm::vec4 viaMatrix = child.transform().LocalToWorldMatrix() * glm::vec4(0, 0, 0, 1);
    EXPECT_TRUE(Near(glm::vec3(viaMatrix), {12, 0, 0}));

    // Setting a world position runs the parent's steps backwards: less (10, 0, 0) leaves (0, 5,
    // 0), the yaw does not touch y, and the scale halves it to 2.5.
    child.transform().SetPosition({10, 5, 0});
    EXPECT_TRUE(Near(child.transform().LocalPosition(), {0, 2.5f, 0}));
}

TEST(TransformTest, ReparentingKeepsTheWorldPlaceOrTheLocalValuesAsAsked) {
    auto world = MakeWorld();
    Scene& scene = world->GetScene();
    GameObject& a = scene.CreateObject("a");
    a.transform().SetLocalPosition({5, 0, 0});
    GameObject& b = scene.CreateObject("b");
    b.transform().SetLocalPosition({1, 1, 1});

    // The local position absorbs the difference, x being 1 - 5 = -4. With a parent, b no longer
    // counts as a root.
    b.transform().SetParent(&a.transform());  // world position stays
    EXPECT_TRUE(Near(b.transform().Position(), {1, 1, 1}));
    EXPECT_TRUE(Near(b.transform().LocalPosition(), {-4, 1, 1}));
    EXPECT_EQ(scene.RootCount(), 1);

    // Without a parent the local values are the world values, so b jumps to x = -4.
    b.transform().SetParent(nullptr, false);  // local values stay
    EXPECT_TRUE(Near(b.transform().Position(), {-4, 1, 1}));
    EXPECT_EQ(scene.RootCount(), 2);
}

TEST(TransformTest, AnObjectCannotBecomeItsOwnAncestor) {
    auto world = MakeWorld();
    GameObject& a = world->GetScene().CreateObject("a");
    GameObject& b = a.CreateChild("b");
    LogCapture log;
    // This would close a loop between a and b. The call is refused with one error, and both parent
    // links stay as they were.
    a.transform().SetParent(&b.transform());
    EXPECT_EQ(a.transform().Parent(), nullptr);
    EXPECT_EQ(b.transform().Parent(), &a.transform());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(TransformTest, RotateAddsToTheCurrentRotation) {
    auto world = MakeWorld();
    Transform& t = world->GetScene().CreateObject("t").transform();
    for (int i = 0; i < 3; ++i) t.Rotate({0, 0, 45});
    EXPECT_TRUE(Near(t.LocalEulerAngles(), {0, 0, 135}, 1e-3f));
    // After a roll of 135 degrees the object's own x axis is (cos 135, sin 135), which is the
    // expected position.
    t.Translate({1, 0, 0});  // in its own, rotated axes
    EXPECT_TRUE(Near(t.Position(), {-0.70711f, 0.70711f, 0}));
}

}  // namespace
