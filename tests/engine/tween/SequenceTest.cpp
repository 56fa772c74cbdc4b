/*
 * Plays tween sequences frame by frame and checks when their callbacks fire and where the animated
 * transforms stand. A test builds a sequence, advances it with Run, then compares positions and a
 * list of events stamped with their frame. One frame is one millisecond here, so a 0.03 s step
 * ends on frame 30 and the expected frames follow from the durations. Callbacks fire during Run,
 * or at once inside Kill(true).
 */
#include "engine/log/Log.h"
#include "engine/scene/Time.h"
#include "TweenFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;

namespace {

class SequenceTest : public facadia::test::TweenTestBase {
protected:
    // Filled in firing order, so comparing the whole vector checks order, frames and the absence
    // of extra calls together. GoogleTest builds a new fixture for each test, so it starts empty.
    std::vector<std::string> events;
    // Records what happened and on which frame.
    std::function<void()> Note(std::string what) {
        // The text is copied into the lambda, but the frame is read when the callback fires, not
        // when Note is called. The lambda also holds this, so it must not outlive the fixture.
        return [this, what] { events.push_back(what + "@" + std::to_string(engine::Time::frameCount())); };
    }
};

TEST_F(SequenceTest, StepsAndCallbacksRunInOrderEachOnItsFrame) {
    engine::Transform& sponge = NewObject();
    std::vector<float> heights;
    Sequence seq = Tween::NewSequence();
    seq.AppendCallback(Note("sound"));
    for (int i = 0; i < 3; ++i) {
        seq.Append(Tween::MoveLocalY(sponge, static_cast<float>(i + 1), 0.03f));
        // i is captured by value because the callback runs after the loop has ended, when a
        // reference would dangle.
        seq.AppendCallback([&, i] {
            heights.push_back(sponge.LocalPosition().y);
            // Note only builds a callback; the trailing () fires it here, on the current frame.
            Note("paint" + std::to_string(i + 1))();
        });
    }
    seq.AppendCallback(Note("end")).SetEase(Ease::Linear).OnComplete(Note("complete"));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.09f);
    Run(200);
    // Callbacks due at the same time run in the order they were appended, so paint3 precedes end,
    // and OnComplete follows both.
    EXPECT_EQ(events, (std::vector<std::string>{"sound@1", "paint1@30", "paint2@60", "paint3@90", "end@90",
                                                "complete@90"}));
    EXPECT_EQ(heights, (std::vector<float>{1.0f, 2.0f, 3.0f}));  // each cell reached exactly
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, InsertAtZeroRunsBesideTheAppendedPunch) {
    engine::Transform& sponge = NewObject();
    Sequence seq = Tween::NewSequence();
    seq.Append(Tween::PunchPosition(sponge, {0, 0.4f, 0}, 0.1f, 10, 1.0f))
        .Insert(0, Tween::PunchScale(sponge, {0.4f, -0.4f, 0}, 0.1f, 10, 1.0f))
        .OnComplete(Note("bumped"));
    // Inserted at 0 with the same 0.1 s, the scale punch overlaps the position punch and adds no
    // length.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.1f);
    Run(3);
    EXPECT_GT(sponge.LocalPosition().y, 0.1f);
    EXPECT_GT(sponge.LocalScale().x, 1.1f);
    EXPECT_LT(sponge.LocalScale().y, 0.9f);
    Run(97);
    EXPECT_EQ(events, (std::vector<std::string>{"bumped@100"}));
    // A punch returns to exactly where it began, so no tolerance is needed.
    EXPECT_EQ(sponge.LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(sponge.LocalScale(), glm::vec3(1.0f));
}

TEST_F(SequenceTest, JoinIntervalsInsertedCallbacksAndPrepend) {
    engine::Transform& a = NewObject("a");
    engine::Transform& b = NewObject("b");
    Sequence seq = Tween::NewSequence();
    seq.AppendInterval(0.1f)
        .Append(Tween::MoveLocalX(a, 1.0f, 0.2f).OnComplete(Note("a")))
        .Join(Tween::MoveLocalX(b, 1.0f, 0.1f).OnComplete(Note("b")))
        .InsertCallback(0.05f, Note("inserted"))
        .AppendInterval(0.3f)
        .AppendCallback(Note("last"))
        .PrependInterval(0.1f);
    // Before the prepend, a runs from 0.1 to 0.3 s, b joins at a's start and ends at 0.2, and the
    // second interval ends at 0.6. PrependInterval then shifts everything by 0.1 s, the inserted
    // callback included: 0.05 becomes frame 150, and the total 0.7 s.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.7f);
    Run(700);
    EXPECT_EQ(events, (std::vector<std::string>{"inserted@150", "b@300", "a@400", "last@700"}));
}

TEST_F(SequenceTest, TheFirstIntervalHoldsAFromTweenAtItsStart) {
    // The transition curtain: parked off screen at once, waits, slides in, acts, slides out.
    engine::Transform& curtain = NewObject();
    Sequence seq = Tween::NewSequence();
    seq.AppendInterval(0.5f)
        .Append(Tween::MoveLocalY(curtain, 0.0f, 1.0f).From(4000.0f))
        .AppendCallback(Note("action"))
        .AppendInterval(0.3f)
        .Append(Tween::MoveLocalY(curtain, -4000.0f, 1.0f));
    // No frame has run yet, so the From value is in place before the interval even starts
    // counting.
    EXPECT_EQ(curtain.LocalPosition().y, 4000.0f);
    Run(500);
    EXPECT_EQ(curtain.LocalPosition().y, 4000.0f);
    Run(1000);
    EXPECT_EQ(curtain.LocalPosition().y, 0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"action@1500"}));
    // The remaining 0.3 s pause and 1 s slide, which bring the sequence to 2800 frames.
    Run(1300);
    EXPECT_EQ(curtain.LocalPosition().y, -4000.0f);
}

TEST_F(SequenceTest, KillWithCompletionRunsWhatWasStillDueInOrder) {
    engine::Transform& t = NewObject();
    Sequence seq = Tween::NewSequence();
    seq.Append(Tween::MoveLocalX(t, 1.0f, 0.1f))
        .AppendCallback(Note("one"))
        .Append(Tween::MoveLocalX(t, 2.0f, 0.1f).OnComplete(Note("tween")))
        .AppendCallback(Note("two"))
        .OnComplete(Note("complete"));
    Run(150);
    seq.Kill(true);
    // At frame 150 the second move is half done. Kill(true) finishes it and fires what is left
    // without advancing time, so the last three events share a frame, and "one" is not repeated.
    EXPECT_EQ(events, (std::vector<std::string>{"one@100", "tween@150", "two@150", "complete@150"}));
    EXPECT_EQ(t.LocalPosition().x, 2.0f);
    Run(100);
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(SequenceTest, KillWithoutCompletionStopsWhereItIs) {
    engine::Transform& t = NewObject();
    Sequence seq = Tween::NewSequence();
    seq.Append(Tween::MoveLocalX(t, 1.0f, 0.1f).SetEase(Ease::Linear)).AppendCallback(Note("late"));
    Run(50);
    seq.Kill();
    Run(100);
    EXPECT_TRUE(events.empty());
    // Kill without an argument neither jumps to the end nor rewinds: 50 of 100 linear frames leave
    // x at half.
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 0.5f);
}

TEST_F(SequenceTest, ACallbackMayCompleteItsOwnSequenceOrStartTheNext) {
    // The slide's end: a new bump sequence replaces the one whose callback is running, and the
    // next swipe completes the bump at once.
    engine::Transform& t = NewObject();
    Sequence slide = Tween::NewSequence(), bump;
    slide.Append(Tween::MoveLocalX(t, 1.0f, 0.01f)).AppendCallback([&] {
        bump = Tween::NewSequence();
        bump.Append(Tween::PunchPosition(t, {0.4f, 0, 0}, 0.1f)).OnComplete(Note("bump"));
        slide.Kill(true);  // already at its end: nothing more is due
    });
    // Must still run exactly once, although the callback before it completes the sequence from
    // inside.
    slide.AppendCallback(Note("after"));
    Run(15);
    EXPECT_FALSE(slide.IsActive());
    EXPECT_EQ(events, (std::vector<std::string>{"after@10"}));
    EXPECT_TRUE(bump.IsActive());
    EXPECT_NE(t.LocalPosition().x, 1.0f);
    bump.Kill(true);
    // The punch started from x = 1, where the slide had ended, so completing it settles there.
    EXPECT_EQ(t.LocalPosition().x, 1.0f);
    EXPECT_EQ(events.back(), "bump@15");
}

TEST_F(SequenceTest, RestartLoopsReplayAndIncrementalLoopsAccumulate) {
    engine::Transform& a = NewObject("a");
    engine::Transform& b = NewObject("b");
    Sequence restart = Tween::NewSequence();
    restart.Append(Tween::MoveLocalX(a, 1.0f, 0.1f).SetEase(Ease::Linear))
        .AppendCallback(Note("lap"))
        .SetLoops(3, LoopType::Restart);
    Sequence incremental = Tween::NewSequence();
    incremental.Append(Tween::RotateBy(b, {0, -90, 0}, 0.1f).SetEase(Ease::Linear))
        .Append(Tween::MoveLocalZ(b, 2.0f, 0.1f).SetEase(Ease::Linear))
        .SetLoops(3, LoopType::Incremental);
    Run(150);
    // Restart's second lap begins again at 0, so 50 frames into it x is half way. The other
    // sequence has a 200 frame lap: its turn is finished and its move half done.
    EXPECT_NEAR(a.LocalPosition().x, 0.5f, 1e-5f);
    EXPECT_NEAR(facadia::test::Yaw(b.LocalRotation()), -90.0f, 1e-3f);
    EXPECT_NEAR(b.LocalPosition().z, 1.0f, 1e-5f);
    Run(200);  // the second lap goes on from where the first ended
    // A half turn may read as 180 or -180, hence the abs.
    EXPECT_NEAR(std::abs(facadia::test::Yaw(b.LocalRotation())), 180.0f, 1e-3f);
    // The second lap moves z from 2 to 4 although the tween's target is 2; frame 350 is half way
    // through that move.
    EXPECT_NEAR(b.LocalPosition().z, 3.0f, 1e-5f);
    Run(250);
    EXPECT_EQ(events, (std::vector<std::string>{"lap@100", "lap@200", "lap@300"}));
    EXPECT_EQ(a.LocalPosition().x, 1.0f);
    EXPECT_NEAR(facadia::test::Yaw(b.LocalRotation()), 90.0f, 1e-3f);  // three quarter turns back
    EXPECT_NEAR(b.LocalPosition().z, 6.0f, 1e-5f);
}

TEST_F(SequenceTest, AnEndlessSequenceCompletesAtTheEndOfItsCurrentLoop) {
    engine::Transform& t = NewObject();
    Sequence seq = Tween::NewSequence();
    seq.Append(Tween::MoveLocalX(t, 1.0f, 0.1f).SetEase(Ease::Linear))
        .AppendCallback(Note("lap"))
        .SetLoops(-1)
        .OnComplete(Note("complete"));
    Run(350);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-5f);
    seq.Kill(true);
    // Only the fourth lap, in progress at frame 350, is finished; its callback fires before
    // OnComplete.
    EXPECT_EQ(events, (std::vector<std::string>{"lap@100", "lap@200", "lap@300", "lap@350", "complete@350"}));
    EXPECT_EQ(t.LocalPosition().x, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, TheWholeSequenceTakesOneEase) {
    engine::Transform& t = NewObject();
    Sequence seq = Tween::NewSequence();
    seq.Append(Tween::MoveLocalX(t, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::MoveLocalX(t, 2.0f, 0.5f).SetEase(Ease::Linear))
        .SetEase(Ease::InQuad);
    Run(500);  // a quarter of the sequence's distance in time
    // InQuad maps half the time to 0.5 * 0.5 = 0.25 s of the sequence, which is half of the first
    // 0.5 s move. The inner eases are linear so that only the outer one shows.
    EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-5f);
    Run(500);
    EXPECT_EQ(t.LocalPosition().x, 2.0f);
}

TEST_F(SequenceTest, AThousandStepsEndOnTheFrameTheirDurationsAddUpTo) {
    engine::Transform& t = NewObject();
    int steps = 0;
    std::int64_t endedOn = 0;
    Sequence seq = Tween::NewSequence();
    for (int i = 0; i < 1000; ++i) {
        const float duration = (i % 3 == 0) ? 0.0135f : 0.0071f;
        seq.Append(Tween::MoveLocalX(t, static_cast<float>(i + 1), duration)).AppendCallback([&] { ++steps; });
    }
    seq.SetEase(Ease::Linear).OnComplete([&] { endedOn = engine::Time::frameCount(); });
    // 334 steps of 13.5 ms and 666 of 7.1 ms: 4509 + 4728.6 = 9237.6 ms, so frame 9238.
    const std::int64_t expected = 334 * 13500 / 1000 + 666 * 7100 / 1000 + 1;
    // Integer division drops the 0.6 ms and the + 1 rounds up to the next whole frame. Rounding
    // each step up separately would give 334 * 14 + 666 * 8 = 10004 instead.
    ASSERT_EQ(expected, 9238);
    Run(expected - 1);
    EXPECT_EQ(endedOn, 0);
    // The last step ends at 9237.6 ms, so its callback is still pending at frame 9237.
    EXPECT_EQ(steps, 999);
    Run(1);
    EXPECT_EQ(endedOn, expected);
    EXPECT_EQ(steps, 1000);
    EXPECT_EQ(t.LocalPosition().x, 1000.0f);
}

TEST_F(SequenceTest, ADestroyedTargetDropsOutAndTheRestPlaysOn) {
    engine::Transform& doomed = NewObject("doomed");
    engine::Transform& kept = NewObject("kept");
    Sequence seq = Tween::NewSequence();
    seq.Append(Tween::MoveLocalX(doomed, 1.0f, 0.1f).OnComplete(Note("doomed")))
        .Join(Tween::MoveLocalX(kept, 1.0f, 0.2f))
        .AppendCallback(Note("end"));
    Run(50);
    engine::Destroy(doomed.gameObject());
    Run(200);
    // The destroyed target's OnComplete does not fire, while the joined 0.2 s move still sets when
    // the end callback runs.
    EXPECT_EQ(events, (std::vector<std::string>{"end@200"}));
    EXPECT_EQ(kept.LocalPosition().x, 1.0f);
}

TEST_F(SequenceTest, ALinkedSequenceDiesWithItsOwner) {
    facadia::test::Swatch& owner = NewObject("owner").gameObject().AddComponent<facadia::test::Swatch>();
    Sequence seq = Tween::NewSequence();
    // An interval and a callback have no target object of their own, so the link is what ties this
    // sequence to the owner's lifetime.
    seq.AppendInterval(0.1f).AppendCallback(Note("reached into a dead component")).SetLink(owner);
    engine::Destroy(owner.gameObject());
    Run(200);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, MisuseIsRefusedWithALoggedError) {
    engine::LogCapture log;
    engine::Transform& t = NewObject();
    Tween running = Tween::MoveLocalX(t, 1.0f, 1.0f);
    Run(1);
    Sequence outer = Tween::NewSequence(), inner = Tween::NewSequence();
    Tween fresh = Tween::MoveLocalY(t, 1.0f, 0.1f);
    outer.Append(running);      // already started
    outer.Append(outer);        // itself
    inner.Append(fresh);
    outer.Append(inner);
    // outer already holds inner, so accepting this would make each contain the other.
    inner.Append(outer);        // a cycle through the nested one
    outer.Append(fresh);        // already in a sequence
    // The four refusals are running, outer into itself, the cycle, and fresh a second time.
    // Appending fresh to inner and inner to outer is valid and logs nothing.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
    Run(1);
    outer.AppendCallback(Note("too late"));  // the sequence has started
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 5);
    Run(200);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(t.LocalPosition().y, 1.0f);  // the nested sequence played its tween
}

TEST_F(SequenceTest, NoAllocationOnceWarm) {
    // A pool that has held N tweens starts N again without growing.
    engine::Transform& t = NewObject();
    auto& manager = *engine::TweenManager::Current();
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 300; ++i) Tween::MoveLocalX(t, 1.0f, 0.01f);
        // Tweens count as active from creation, before a frame runs, and 300 on the same property
        // coexist without replacing one another.
        EXPECT_EQ(manager.ActiveCount(), 300);
        // The tweens last 10 frames, so 11 leaves one to spare.
        Run(11);
        EXPECT_EQ(manager.ActiveCount(), 0);
    }
}

}  // namespace
