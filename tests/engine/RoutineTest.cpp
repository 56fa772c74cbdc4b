// Routines: first step at once, waits that end on an exact frame (1 ms step, tolerance 0 frames),
// stopping by handle, with the owner, and while waiting.

#include "support/TestWorld.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace engine;
using facadia::test::FramesFor;
using facadia::test::MakeWorld;

namespace {

struct Host : ComponentOf<Host> {};

struct RoutineTest : ::testing::Test {
    // Must stay the first member: members are initialised in the order declared, and both
    // references below point into this world.
    std::unique_ptr<World> world = MakeWorld();
    GameObject& object = world->GetScene().CreateObject("host");
    Host& host = object.AddComponent<Host>();
};

// Counts its steps and records the frame of the last one.
Routine Counter(int* steps, std::int64_t* lastFrame, int count) {
    for (int i = 0; i < count; ++i) {
        ++*steps;
        *lastFrame = Time::frameCount();
        // Waits after the last step too. With count 3 and a start in frame 0, the steps fall in
        // frames 0, 1 and 2, and the routine ends when resumed in frame 3.
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOneStepPerFrame) {
    int steps = 0;
    std::int64_t last = -1;
    RoutineHandle h = host.StartRoutine(Counter(&steps, &last, 3));
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(world->GetRoutines().IsRunning(h));
    world->Step();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(last, 1);
    world->RunFrames(5);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(world->GetRoutines().IsRunning(h));
    EXPECT_EQ(world->GetRoutines().Count(), 0u);
}

TEST_F(RoutineTest, WaitForSecondsEndsOnTheExactFrame) {
    struct Case {
        float seconds;
        std::int64_t frames;
    };
    // A wait lasts at least one frame: zero, a negative time and half a 1 ms step all end on the
    // next frame.
    for (Case c : {Case{0.5f, 500}, Case{0.1f, 100}, Case{0.0f, 1}, Case{-1.0f, 1}, Case{0.0005f, 1},
                   Case{2.25f, 2250}}) {
        SCOPED_TRACE(c.seconds);
        std::int64_t resumedAt = -1;
        const std::int64_t startFrame = world->Clock().frame;
        host.StartRoutine([](float s, std::int64_t* at) -> Routine {
            co_await WaitForSeconds{s};
            *at = Time::frameCount();
        }(c.seconds, &resumedAt));
        // Stops one frame short of the end to catch an early resume; for the one-frame cases this
        // runs no frames.
        world->RunFrames(c.frames - 1);
        EXPECT_EQ(resumedAt, -1);
        world->Step();
        EXPECT_EQ(resumedAt - startFrame, c.frames);
        EXPECT_EQ(c.frames, std::max<std::int64_t>(1, FramesFor(c.seconds)));
    }
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrameAfterTheCurrentOne) {
    bool open = true;  // already true: still waits for the next frame
    int checks = 0;
    bool done = false;
    host.StartRoutine([](bool* flag, int* n, bool* finished) -> Routine {
        co_await WaitUntil{[=] { ++*n; return *flag; }};
        *finished = true;
    }(&open, &checks, &done));
    EXPECT_FALSE(done);
    // Shut again before any frame runs: had the condition been tested at the start, the routine
    // would have finished already.
    open = false;
    world->RunFrames(3);
    EXPECT_FALSE(done);
    EXPECT_EQ(checks, 3);
    open = true;
    world->Step();
    EXPECT_TRUE(done);
}

// Owns a resource whose release shows that the routine's locals were destroyed.
Routine Holder(std::shared_ptr<int> resource, int* resumed) {
    // Loops for ever, so only a stop from outside can destroy the coroutine frame that holds
    // resource.
    for (;;) {
        co_await WaitForSeconds{10.0f};
        ++*resumed;
        (void)resource;
    }
}

TEST_F(RoutineTest, EveryWayOfEndingAWaitingRoutineReleasesItAndNeverResumesIt) {
    enum class How { Handle, StopAll, Deactivate, DestroyComponent, DestroyObject, TearDownWorld };
    for (How how : {How::Handle, How::StopAll, How::Deactivate, How::DestroyComponent, How::DestroyObject,
                    How::TearDownWorld}) {
        SCOPED_TRACE(static_cast<int>(how));
        // A world for each case, since one of them destroys it.
        auto w = MakeWorld();
        GameObject& o = w->GetScene().CreateObject("o");
        Host& h = o.AddComponent<Host>();
        auto resource = std::make_shared<int>(1);
        std::weak_ptr<int> watch = resource;
        int resumed = 0;
        // Moves the only strong reference into the routine, so watch expires when the routine's
        // coroutine frame is destroyed.
        RoutineHandle handle = h.StartRoutine(Holder(std::move(resource), &resumed));
        w->RunFrames(10);
        switch (how) {
            case How::Handle: h.StopRoutine(handle); break;
            case How::StopAll: h.StopAllRoutines(); break;
            case How::Deactivate: o.SetActive(false); break;
            case How::DestroyComponent: w->GetScene().Destroy(h); break;
            case How::DestroyObject: w->GetScene().Destroy(o); break;
            case How::TearDownWorld: w.reset(); break;
        }
        // After TearDownWorld, w is null and h and o dangle, so nothing here may touch them.
        if (w) {
            // Lets the end of the frame come, where the two Destroy cases take effect.
            w->Step();
            EXPECT_FALSE(w->GetRoutines().IsRunning(handle));
            if (how == How::Deactivate) o.SetActive(true);  // does not bring it back
            // Three times the 10 s wait, so a routine that survived would show in resumed.
            w->RunFor(30.0);
        }
        EXPECT_TRUE(watch.expired());
        EXPECT_EQ(resumed, 0);
    }
}

TEST_F(RoutineTest, ARoutineCanStopItselfAndOthersMidStep) {
    int steps = 0;
    RoutineHandle other = host.StartRoutine([](int* n) -> Routine {
        for (;;) {
            ++*n;
            co_await NextFrame{};
        }
    }(&steps));
    // Filled in only when StartRoutine returns, after the first step has run. The routine
    // therefore waits a frame before it reads *me.
    RoutineHandle self;
    bool afterStop = false;
    self = host.StartRoutine([](Host* h, RoutineHandle* me, RoutineHandle victim, bool* after) -> Routine {
        co_await NextFrame{};
        h->StopRoutine(victim);
        // The body carries on to its next co_await and is never resumed from there.
        h->StopRoutine(*me);
        co_await NextFrame{};
        *after = true;
    }(&host, &self, other, &afterStop));
    world->RunFrames(5);
    EXPECT_FALSE(afterStop);
    EXPECT_EQ(steps, 2);  // at start, then frame 1 (it started first, so resumed first)
    EXPECT_EQ(world->GetRoutines().Count(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithAnError) {
    LogCapture log;
    object.SetActive(false);
    int steps = 0;
    std::int64_t last = 0;
    RoutineHandle h = host.StartRoutine(Counter(&steps, &last, 3));
    EXPECT_FALSE(h);
    // Not even the first step ran: calling Counter just makes the routine, and it is StartRoutine
    // that would run it.
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutineAndIsLogged) {
    LogCapture log;
    int steps = 0;
    std::int64_t last = 0;
    host.StartRoutine([]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }());
    host.StartRoutine(Counter(&steps, &last, 4));
    world->RunFrames(5);
    // The steps fall in frames 0 to 3, although the other routine threw in frame 1; this one then
    // ends in frame 4, within the five run.
    EXPECT_EQ(steps, 4);
    EXPECT_TRUE(log.Contains("routine failed", LogLevel::Error));
    EXPECT_EQ(world->GetRoutines().Count(), 0u);
}

}  // namespace

namespace {

TEST_F(RoutineTest, ANamedPredicateThatOwnsItsCapturesIsReleasedOnce) {
    auto gate = std::make_shared<bool>(false);
    std::weak_ptr<bool> watch = gate;
    bool done = false;
    host.StartRoutine([](std::shared_ptr<bool> open, bool* finished) -> Routine {
        // Holds a second reference next to the parameter open, and both live in the routine until
        // it ends.
        auto opened = [open] { return *open; };
        co_await WaitUntil{opened};
        *finished = true;
    }(gate, &done));
    world->RunFrames(3);
    *gate = true;
    world->Step();
    EXPECT_TRUE(done);
    // The test's own reference goes last, so watch expires only if the parameter, the closure and
    // the wait have let go of theirs.
    gate.reset();
    EXPECT_TRUE(watch.expired());  // neither leaked nor released early (ASan would see that)
}

}  // namespace
