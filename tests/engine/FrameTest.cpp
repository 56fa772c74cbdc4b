// The order of one frame's phases, which every "on the next frame" and "0.1 s later" relies on.

#include "support/TestWorld.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using facadia::test::MakeWorld;
using ::testing::ElementsAre;

namespace {

using Journal = std::vector<std::string>;

struct Probe : FrameSystem {
    Probe(Journal* j, std::string n) : journal(j), name(std::move(n)) {}
    void OnFrame() override { journal->push_back(name); }
    Journal* journal;
    std::string name;
};

struct Actor : ComponentOf<Actor> {
    Journal* journal = nullptr;
    void Start() override { journal->push_back("Start"); }
    void Update() override {
        journal->push_back("Update");
        // The count is already 1 while the first frame runs, so these three requests are made
        // once, in that frame.
        if (Time::frameCount() == 1) {
            // StartRoutine runs Waiter up to its first co_await before returning, so that entry
            // comes straight after "Update". The entry after the wait never comes, because the
            // object is gone by the next frame.
            StartRoutine(Waiter());
            ScheduleCall([j = journal] { j->push_back("DelayedCall"); }, 0.0f);
            // Only asks for destruction: OnDestroy runs after the Late phase, which puts
            // "EndOfFrame" last.
            gameObject().GetScene()->Destroy(gameObject());
        }
    }
    void OnDestroy() override { journal->push_back("EndOfFrame"); }
    Routine Waiter() {
        journal->push_back("Routine (first step, at once)");
        co_await NextFrame{};
        journal->push_back("Routine");
    }
};

TEST(FrameTest, PhasesRunInTheDocumentedOrder) {
    auto world = MakeWorld();
    Journal journal;
    // Added in the reverse of the phase order, so the expected journal can come only from the
    // phases and not from the order of adding.
    world->AddSystem<Probe>(FramePhase::Late, &journal, "Late");
    world->AddSystem<Probe>(FramePhase::Tweens, &journal, "Tweens");
    world->AddSystem<Probe>(FramePhase::Input, &journal, "Input");
    Actor& actor = world->GetScene().CreateObject("actor").AddComponent<Actor>();
    actor.journal = &journal;
    world->Step();
    EXPECT_THAT(journal, ElementsAre("Input", "Start", "Update", "Routine (first step, at once)", "DelayedCall",
                                     "Tweens", "Late", "EndOfFrame"));
}

TEST(FrameTest, WorkMadeInAFrameWaitsForTheNextOneInPhaseOrder) {
    auto world = MakeWorld();
    Journal journal;
    world->AddSystem<Probe>(FramePhase::Tweens, &journal, "Tweens");
    struct Holder : ComponentOf<Holder> {};
    Holder& holder = world->GetScene().CreateObject("holder").AddComponent<Holder>();
    // The journal is a parameter, not a capture: a coroutine keeps its parameters, while the
    // lambda object itself dies at the end of this statement.
    holder.StartRoutine([](Journal* j) -> Routine {
        co_await NextFrame{};
        j->push_back("Routine");
    }(&journal));
    holder.ScheduleCall([&] { journal.push_back("DelayedCall"); }, 0.0f);
    world->Step();
    EXPECT_THAT(journal, ElementsAre("Routine", "DelayedCall", "Tweens"));
}

TEST(FrameTest, ClockAdvancesByTheStepBeforeTheFrameRuns) {
    auto world = MakeWorld(FixedStepClock::kPlayStep);
    EXPECT_EQ(world->Clock().frame, 0);
    world->Step();
    EXPECT_EQ(world->Clock().frame, 1);
    EXPECT_EQ(world->Clock().delta, 16'667);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.016667f);
    // 59 steps give 0.983353 s, short of the second asked for, so a sixtieth runs.
    world->RunFor(1.0);
    EXPECT_EQ(world->Clock().frame, 1 + 60);  // 60 x 16,667 us = 1.00002 s
    EXPECT_EQ(Time::ticks(), 61 * 16'667);
}

}  // namespace
