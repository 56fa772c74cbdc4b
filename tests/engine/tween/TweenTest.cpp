/*
 * Exercises tweens by running whole frames of one millisecond, so a frame count doubles as elapsed
 * time and expected values can be worked out by hand. A test creates objects, starts tweens on
 * them through the static Tween calls, runs the world, then reads the targets and the returned
 * handles. A tween takes its start value on its first frame and not at the call, unless From sets
 * it, so the order of setup, settings and Run matters. Callbacks capture locals of the test by
 * reference, so those locals must outlive the frames or the Kill that fires them.
 */
#include "engine/scene/Time.h"
#include "engine/log/Log.h"
#include "TweenFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using facadia::test::kSwatchColor;
using facadia::test::kSwatchFill;
using facadia::test::Swatch;
using facadia::test::Yaw;

namespace {

// GoogleTest builds a new fixture for each test, so frame numbers count from a fresh world; checks
// against absolute frames such as 500 and 1000 rely on that.
class TweenTest : public facadia::test::TweenTestBase {};

TEST_F(TweenTest, StartsNextFrameFromWhereTheTargetIsAndEndsExactlyOnTime) {
    engine::Transform& t = NewObject();
    int completed = 0;
    std::int64_t completedOn = 0;
    Tween::MoveLocal(t, {0.1f, 0.2f, 0.3f}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        ++completed;
        completedOn = engine::Time::frameCount();
    });
    t.SetLocalPosition({1.0f, 1.0f, 1.0f});  // moved before the tween's first frame: its start
    Run(250);
    // Halfway through 500 frames: 1 + (0.1 - 1) * 0.5 = 0.55. A start taken at the call, from the
    // origin, would give 0.05 instead.
    EXPECT_NEAR(t.LocalPosition().x, 0.55f, 1e-6f);
    Run(249);
    // At frame 499 the tween is one step short, which pins completion to frame 500 and not merely
    // near it.
    EXPECT_EQ(completed, 0);
    Run(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(completedOn, 500);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(0.1f, 0.2f, 0.3f));  // exactly, not nearly
    Run(100);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ElapsedAndEndFrameSurviveAnEaseChangedMidway) {
    // Plain local moves run in a fast loop on a clock of their own; changing the ease moves the
    // tween out of it and must carry its time over exactly.
    engine::Transform& a = NewObject("a");
    engine::Transform& b = NewObject("b");
    std::int64_t aEnded = 0, bEnded = 0;
    Tween fast = Tween::MoveLocal(a, glm::vec3(1.0f), 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        aEnded = engine::Time::frameCount();
    });
    // A single-axis move with a curved ease, so the two tweens differ in both kind and ease before
    // the swap.
    Tween slow = Tween::MoveLocalX(b, 1.0f, 1.0f).SetEase(Ease::InCubic).OnComplete([&] {
        bEnded = engine::Time::frameCount();
    });
    Run(250);
    EXPECT_FLOAT_EQ(fast.Elapsed(), 0.25f);
    EXPECT_FLOAT_EQ(slow.Elapsed(), 0.25f);
    EXPECT_FLOAT_EQ(fast.Duration(), 1.0f);
    // Values follow from elapsed time, not from the last position: b stands at 0.25 cubed, about
    // 0.016, before the swap, yet reads exactly 0.5 at half time once it is linear.
    fast.SetEase(Ease::InOutSine);
    slow.SetEase(Ease::Linear);
    Run(250);
    EXPECT_FLOAT_EQ(fast.Elapsed(), 0.5f);
    EXPECT_FLOAT_EQ(a.LocalPosition().x, 0.5f);  // in-out sine is halfway at half time
    EXPECT_FLOAT_EQ(b.LocalPosition().x, 0.5f);
    Run(500);
    EXPECT_EQ(aEnded, 1000);
    EXPECT_EQ(bEnded, 1000);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    engine::Transform& t = NewObject();
    Tween::MoveLocalX(t, 4.0f, 1.0f);
    Run(500);
    // Out-quad at half time is 1 - (1 - 0.5)^2 = 0.75, and 0.75 of 4 is 3.
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 3.0f);
}

TEST_F(TweenTest, PerAxisTweensLeaveTheOtherAxesAlone) {
    engine::Transform& t = NewObject();
    Tween::MoveLocalX(t, 2.0f, 0.1f);
    Tween::MoveLocalY(t, -3.0f, 0.2f);
    Run(50);
    // Written while both tweens are running. X and y are passed back unchanged, so a tween that
    // stored a whole vector would show up as a lost z.
    t.SetLocalPosition({t.LocalPosition().x, t.LocalPosition().y, 7.0f});  // z is someone else's
    Run(150);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(2.0f, -3.0f, 7.0f));
}

TEST_F(TweenTest, WorldMovesGoThroughTheParent) {
    engine::Transform& parent = NewObject("parent");
    engine::Transform& child = NewObject("child");
    child.SetParent(&parent, false);
    parent.SetLocalPosition({10.0f, 0.0f, 0.0f});
    parent.SetLocalScale(glm::vec3(2.0f));
    Tween::Move(child, {12.0f, 4.0f, 0.0f}, 0.1f);
    // The delay keeps the parent still while the child's move runs; the parent then moves from
    // frame 200 to 300.
    Tween::MoveZ(parent, 5.0f, 0.1f).SetDelay(0.2f);
    Run(100);
    EXPECT_NEAR(glm::distance(child.Position(), glm::vec3(12.0f, 4.0f, 0.0f)), 0.0f, 1e-5f);
    // The parent sits at x 10 with scale 2, so the world target maps to local ((12 - 10) / 2, 4 /
    // 2) = (1, 2).
    EXPECT_NEAR(glm::distance(child.LocalPosition(), glm::vec3(1.0f, 2.0f, 0.0f)), 0.0f, 1e-5f);
    Run(200);
    EXPECT_FLOAT_EQ(parent.Position().z, 5.0f);
}

TEST_F(TweenTest, RotateTakesTheShortestWayAndRotateByCountsEveryDegree) {
    engine::Transform& shortest = NewObject("shortest");
    engine::Transform& spin = NewObject("spin");
    Tween::RotateLocal(shortest, glm::vec3(0, 270, 0), 1.0f).SetEase(Ease::Linear);  // = -90
    Tween::RotateBy(spin, glm::vec3(0, -720, 0), 1.0f).SetEase(Ease::Linear);
    struct Sample { int frames; float shortestYaw, spinYaw; };
    // The spin passes -90, -180, -270 (= 90) and -360 twice over.
    const Sample samples[] = {{125, -11.25f, -90.0f}, {125, -22.5f, 180.0f}, {125, -33.75f, 90.0f},
                              {125, -45.0f, 0.0f},    {125, -56.25f, -90.0f}, {375, -90.0f, 0.0f}};
    // Frames in a sample are added to those already run, 1000 in total. After the first 125, an
    // eighth of the time, the yaws are -90 / 8 = -11.25 and -720 / 8 = -90.
    for (const Sample& s : samples) {
        Run(s.frames);
        EXPECT_NEAR(Yaw(shortest.LocalRotation()), s.shortestYaw, 1e-3f);
        const float yaw = Yaw(spin.LocalRotation());
        // A half turn can come out of atan2 as 180 or -180, so both are read as 180 before
        // comparing.
        EXPECT_NEAR(std::abs(yaw) == 180.0f ? 180.0f : yaw, s.spinYaw, 1e-3f) << "frame " << engine::Time::frameCount();
    }
    // Yaw alone would miss a tilt, so the full rotation is compared with identity. The absolute
    // value is needed because q and -q are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(spin.LocalRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-6f);
}

TEST_F(TweenTest, WorldRotationUnderATurnedParent) {
    engine::Transform& parent = NewObject("parent");
    engine::Transform& camera = NewObject("camera");
    camera.SetParent(&parent, false);
    parent.SetLocalEulerAngles({0, 90, 0});
    const glm::quat look = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
    Tween::Rotate(camera, look, 0.2f);
    Run(200);
    // The target is a world rotation, so the parent's 90 degree turn has to be cancelled in the
    // camera's local rotation for this to hold.
    EXPECT_NEAR(std::abs(glm::dot(camera.Rotation(), look)), 1.0f, 1e-6f);
}

TEST_F(TweenTest, ScaleUniformAndPerAxis) {
    engine::Transform& a = NewObject("a");
    engine::Transform& b = NewObject("b");
    Tween::Scale(a, 0.5f, 0.1f);
    Tween::Scale(b, {7.0f, 1.4f, 1.0f}, 0.3f);
    Run(300);
    EXPECT_EQ(a.LocalScale(), glm::vec3(0.5f));
    EXPECT_EQ(b.LocalScale(), glm::vec3(7.0f, 1.4f, 1.0f));
}

TEST_F(TweenTest, ColourAlphaAndFillGoThroughProperties) {
    Swatch& swatch = NewObject().gameObject().AddComponent<Swatch>();
    Tween::Color(swatch, kSwatchColor, {0.0f, 0.0f, 1.0f, 0.5f}, 0.1f).SetEase(Ease::Linear);
    Tween::Fill(swatch, kSwatchFill, 1.0f, 0.2f).SetEase(Ease::Linear);
    Run(50);
    // Red goes from the swatch's default 1 to 0 and is half done at frame 50; fill takes twice as
    // long, so it is a quarter done.
    EXPECT_NEAR(swatch.color.r, 0.5f, 1e-6f);
    EXPECT_NEAR(swatch.fill, 0.25f, 1e-6f);
    Run(150);
    EXPECT_EQ(swatch.color, glm::vec4(0.0f, 0.0f, 1.0f, 0.5f));
    EXPECT_EQ(swatch.fill, 1.0f);

    // A fade touches the alpha only: a colour set meanwhile survives it.
    Tween::Fade(swatch, kSwatchColor, 1.0f, 0.1f).SetEase(Ease::Linear);
    Run(50);
    swatch.color.g = 0.75f;
    Run(50);
    EXPECT_EQ(swatch.color, glm::vec4(0.0f, 0.75f, 1.0f, 1.0f));
}

TEST_F(TweenTest, FromJumpsAtOnceAndDelayWaitsOnGameTime) {
    engine::Transform& t = NewObject();
    // From writes the start value during the call, before any frame runs. The move then occupies
    // frames 500 to 1500, and at frame 750 a quarter of the 4000 is gone, leaving 3000.
    Tween::MoveLocalY(t, 0.0f, 1.0f).From(4000.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    EXPECT_EQ(t.LocalPosition().y, 4000.0f);
    Run(500);
    EXPECT_EQ(t.LocalPosition().y, 4000.0f);
    Run(250);
    EXPECT_FLOAT_EQ(t.LocalPosition().y, 3000.0f);
    Run(750);
    EXPECT_EQ(t.LocalPosition().y, 0.0f);
}

TEST_F(TweenTest, LoopsRestartOrAccumulate) {
    struct Case { int loops; LoopType type; int frames; float x; bool active; };
    // A linear move from 0 to 1 over 0.1 s.
    const Case cases[] = {
        {3, LoopType::Restart, 150, 0.5f, true},     {3, LoopType::Restart, 300, 1.0f, false},
        {3, LoopType::Incremental, 150, 1.5f, true}, {3, LoopType::Incremental, 300, 3.0f, false},
        {-1, LoopType::Restart, 1025, 0.25f, true},  {-1, LoopType::Incremental, 1025, 10.25f, true},
        {0, LoopType::Incremental, 100, 1.0f, false},
    };
    // One loop is 100 frames, so 1025 frames are ten loops and a quarter: Restart reads 0.25,
    // Incremental 10 + 0.25. A finished Restart rests on its end value, and a count of 0 plays
    // once.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << " loops, frames " << c.frames);
        world.reset();  // worlds nest: the old one must go before the next is made
        world = facadia::test::MakeWorld();
        engine::Transform& t = NewObject();
        Tween tween = Tween::MoveLocalX(t, 1.0f, 0.1f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        Run(c.frames);
        EXPECT_NEAR(t.LocalPosition().x, c.x, 1e-5f);
        EXPECT_EQ(tween.IsActive(), c.active);
    }
}

TEST_F(TweenTest, IncrementalSpinKeepsTurning) {
    engine::Transform& building = NewObject();
    building.SetLocalEulerAngles({0, -90, 0});
    Tween::RotateBy(building, {0, -360, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    Run(2250);  // two and a quarter turns
    EXPECT_NEAR(std::abs(Yaw(building.LocalRotation())), 180.0f, 1e-2f);  // -90 - 810
    // Another quarter turn brings the total to -990 degrees, which is 90 once three full turns are
    // added.
    Run(250);
    EXPECT_NEAR(Yaw(building.LocalRotation()), 90.0f, 1e-2f);
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    engine::Transform& a = NewObject("a");
    engine::Transform& b = NewObject("b");
    int aDone = 0, bDone = 0;
    Tween ta = Tween::MoveLocalX(a, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++aDone; });
    Tween tb = Tween::MoveLocalX(b, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++bDone; });
    Run(100);
    ta.Kill();
    // Completion happens inside the call: the end value is written and the callback has run before
    // any further frame.
    tb.Kill(true);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    EXPECT_FLOAT_EQ(a.LocalPosition().x, 1.0f);  // stays where it was
    EXPECT_EQ(b.LocalPosition().x, 10.0f);       // jumps to the end
    EXPECT_EQ(aDone, 0);
    EXPECT_EQ(bDone, 1);
    // Runs past both original end times, to show that neither tween moves its target or fires
    // again.
    Run(1000);
    EXPECT_FLOAT_EQ(a.LocalPosition().x, 1.0f);
    EXPECT_EQ(bDone, 1);
    tb.Kill(true);  // a finished tween cannot be completed twice
    EXPECT_EQ(bDone, 1);
}

TEST_F(TweenTest, KillByTargetEndsOnlyThatTargetsTweens) {
    engine::Transform& a = NewObject("a");
    engine::Transform& b = NewObject("b");
    std::vector<std::string> order;
    Tween::MoveLocalX(a, 1.0f, 1.0f).OnComplete([&] { order.push_back("move"); });
    Tween::RotateBy(a, {0, 90, 0}, 1.0f).OnComplete([&] { order.push_back("turn"); });
    Tween::PunchScale(a, glm::vec3(0.1f), 1.0f, 0, 0.0f).SetLoops(-1);  // endless: ends its loop
    Tween other = Tween::MoveLocalX(b, 1.0f, 1.0f);
    Run(10);
    EXPECT_EQ(Tween::CountOf(a), 3);
    // Returns how many tweens it ended. The callbacks run within the call, in the order the tweens
    // were made here.
    EXPECT_EQ(Tween::Kill(a, true), 3);
    EXPECT_EQ(order, (std::vector<std::string>{"move", "turn"}));
    EXPECT_EQ(a.LocalPosition().x, 1.0f);
    EXPECT_NEAR(Yaw(a.LocalRotation()), 90.0f, 1e-4f);
    EXPECT_EQ(a.LocalScale(), glm::vec3(1.0f));  // the punch ended on its start
    EXPECT_EQ(Tween::CountOf(a), 0);
    EXPECT_TRUE(other.IsActive());
    // The handle is not needed to kill by target; a second call finds nothing left and returns 0.
    EXPECT_EQ(Tween::Kill(b), 1);
    EXPECT_EQ(Tween::Kill(b), 0);
}

TEST_F(TweenTest, ATargetDestroyedMidTweenEndsItSilently) {
    engine::Transform& t = NewObject();
    Swatch& swatch = NewObject("swatch").gameObject().AddComponent<Swatch>();
    int callbacks = 0;
    // Three kinds of target access are covered: one axis, a whole local position, and a property
    // on a component.
    Tween move = Tween::MoveLocalX(t, 1.0f, 1.0f).OnComplete([&] { ++callbacks; });
    Tween plain = Tween::MoveLocal(t, glm::vec3(1.0f), 1.0f).OnComplete([&] { ++callbacks; });
    Tween fade = Tween::Fade(swatch, kSwatchColor, 0.0f, 1.0f).OnComplete([&] { ++callbacks; });
    Run(100);
    engine::Destroy(t.gameObject());
    engine::Destroy(swatch.gameObject());
    Run(1);  // destruction completes at the end of this frame
    // Capturing starts after the destruction, and the 2000 frames outlast the tweens' one second,
    // so a late write or completion would be caught.
    engine::LogCapture log;
    Run(2000);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(plain.IsActive());
    EXPECT_FALSE(fade.IsActive());
    move.Kill(true);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(world->GetSystem<engine::TweenManager>()->ActiveCount(), 0);
}

TEST_F(TweenTest, AHandleToARecycledSlotIsInert) {
    engine::Transform& t = NewObject();
    Tween old = Tween::MoveLocalX(t, 1.0f, 0.01f);
    // The first tween ends after 10 frames, so its handle is already stale when the second tween
    // is made.
    Run(20);
    Tween fresh = Tween::MoveLocalY(t, 1.0f, 1.0f);
    old.Kill();
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(old == fresh);
    EXPECT_FALSE(Tween().IsActive());
    Tween().Kill(true);  // harmless
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensAndThrowWithoutStoppingTheFrame) {
    engine::Transform& t = NewObject();
    engine::Transform& u = NewObject("u");
    engine::LogCapture log;
    // Declared outside the callback so that the handle assigned there stays valid after the
    // callback returns.
    Tween chained;
    Tween victim = Tween::MoveLocalX(u, 5.0f, 1.0f);
    Tween::MoveLocalX(t, 1.0f, 0.1f).OnComplete([&] {
        chained = Tween::MoveLocalX(t, 0.0f, 0.1f).SetEase(Ease::Linear);
        victim.Kill();
        // Thrown last, so the new tween and the kill have already taken effect. The exception ends
        // up in the log and does not leave Run.
        throw std::runtime_error("boom");
    });
    Run(100);
    EXPECT_TRUE(log.Contains("boom", engine::LogLevel::Error));
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(t.LocalPosition().x, 1.0f);  // the new tween starts on the next frame
    Run(50);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 0.5f);
}

TEST_F(TweenTest, BadDurationsAndNoWorldAreLoggedNotFatal) {
    engine::LogCapture log;
    engine::Transform& t = NewObject();
    // A negative duration is reported, yet the tween still takes its target to the end value on
    // the next frame.
    Tween::MoveLocalX(t, 3.0f, -1.0f);
    EXPECT_TRUE(log.Contains("duration", engine::LogLevel::Error));
    Run(1);
    EXPECT_EQ(t.LocalPosition().x, 3.0f);

    // Leaves one endless tween that has started and one that has not, so the world is torn down
    // with both pending.
    Tween::MoveLocalX(t, 1.0f, 1.0f).SetLoops(-1);
    Run(1);
    Tween stale = Tween::MoveLocalX(t, 2.0f, 1.0f);
    world.reset();
    Swatch loose;
    // With no world there is nothing to run the tween: the call logs an error and returns an
    // inactive handle.
    Tween orphan = Tween::Fill(loose, kSwatchFill, 1.0f, 1.0f);
    EXPECT_FALSE(orphan.IsActive());
    EXPECT_FALSE(stale.IsActive());
    EXPECT_TRUE(log.Contains("no world", engine::LogLevel::Error));
}

TEST_F(TweenTest, SettingsAfterTheStartAreRefused) {
    engine::LogCapture log;
    engine::Transform& t = NewObject();
    Tween tween = Tween::MoveLocalX(t, 1.0f, 0.1f).SetEase(Ease::Linear);
    Run(1);
    // Each refused setting logs one error and still returns a tween, so the chain carries on.
    tween.SetLoops(5).SetDelay(1.0f).From(9.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    // Frame 100 is the original end. Extra loops or a delay would leave the tween active here, so
    // its ending on time at 1 shows the refused settings had no effect.
    Run(99);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(t.LocalPosition().x, 1.0f);
}

}  // namespace
