// Delayed calls: exact frame, order, cancelling, and dropping calls whose owner is gone.

#include "support/TestWorld.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using facadia::test::MakeWorld;
using ::testing::ElementsAre;

namespace {

// `firedAt` stays -1 until the first call, which no real frame number can be mistaken for.
struct Caller : ComponentOf<Caller> {
    std::vector<std::string> calls;
    std::int64_t firedAt = -1;
    void Fire() {
        calls.push_back("Fire");
        firedAt = Time::frameCount();
    }
};

// `world` must be declared before `caller`, whose initializer uses it; the scene owns the
// component.
struct DelayedCallTest : ::testing::Test {
    std::unique_ptr<World> world = MakeWorld();
    Caller& caller = world->GetScene().CreateObject("caller").AddComponent<Caller>();
};

TEST_F(DelayedCallTest, AMemberIsCalledOnceOnTheFirstFrameAtOrAfterItsDelay) {
    caller.Invoke(&Caller::Fire, 0.1f);
    // The expected numbers rest on frames of one millisecond: 0.1 s is due at frame 100, so 99
    // frames must leave it waiting.
    world->RunFrames(99);
    EXPECT_TRUE(caller.calls.empty());
    world->Step();
    EXPECT_EQ(caller.firedAt, 100);
    // Running well past the due time shows that the call does not repeat.
    world->RunFrames(200);
    EXPECT_EQ(caller.calls.size(), 1u);
}

TEST_F(DelayedCallTest, CallsFireInDueOrderThenInTheOrderTheyWereMade) {
    std::vector<int> order;
    // The latest call is made first, so passing needs sorting by due time; the two at 0.001 s
    // check the tie.
    caller.ScheduleCall([&] { order.push_back(3); }, 0.003f);
    caller.ScheduleCall([&] { order.push_back(1); }, 0.001f);
    caller.ScheduleCall([&] { order.push_back(2); }, 0.001f);
    world->RunFrames(3);
    EXPECT_THAT(order, ElementsAre(1, 2, 3));
}

TEST_F(DelayedCallTest, CancelByHandleOrAllOfAComponent) {
    auto h = caller.Invoke(&Caller::Fire, 0.01f);
    caller.CancelInvoke(h);
    world->RunFrames(20);
    EXPECT_TRUE(caller.calls.empty());

    caller.Invoke(&Caller::Fire, 0.01f);
    caller.Invoke(&Caller::Fire, 0.02f);
    // Without a handle, both waiting calls go.
    caller.CancelInvoke();
    world->RunFrames(30);
    EXPECT_TRUE(caller.calls.empty());
}

TEST_F(DelayedCallTest, ACallCanCancelAnotherDueInTheSameFrame) {
    std::vector<int> fired;
    DelayedCallHandle second;
    // `second` is captured by reference because its handle is assigned only on the next statement,
    // before any frame runs.
    caller.ScheduleCall([&] { fired.push_back(1); caller.CancelInvoke(second); }, 0.005f);
    second = caller.ScheduleCall([&] { fired.push_back(2); }, 0.005f);
    world->RunFrames(10);
    EXPECT_THAT(fired, ElementsAre(1));
}

TEST_F(DelayedCallTest, CallsOfADestroyedComponentAreDropped) {
    caller.Invoke(&Caller::Fire, 0.05f);
    world->GetScene().Destroy(caller.gameObject());
    world->RunFrames(100);  // ASan would catch a call into the freed component
    // The entry itself must be gone from the queue, not merely skipped.
    EXPECT_EQ(world->GetDelayedCalls().Count(), 0u);
}

TEST_F(DelayedCallTest, ACallMadeByACallWaitsForALaterFrame) {
    int depth = 0;
    // Captures itself by reference to reschedule with zero delay: three frames, three calls.
    std::function<void()> again = [&] {
        ++depth;
        caller.ScheduleCall(again, 0.0f);
    };
    caller.ScheduleCall(again, 0.0f);
    world->RunFrames(3);
    EXPECT_EQ(depth, 3);  // once per frame, never a loop inside one frame
}

}  // namespace
