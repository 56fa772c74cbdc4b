/*
 * Checks how many particles are born, live and die as world frames pass, whether emitted by hand,
 * at a rate or in bursts, and which points a trail keeps. The fixture supplies a world and a
 * system that emits nothing by itself, so each count comes from what the test asks for. Time moves
 * only through Step and RunFrames, with FramesFor turning seconds into frames.
 */
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace facadia::test {
namespace {

using engine::ParticleSystem;

class Particles : public ::testing::Test {
protected:
    Particles() {
        world = MakeWorld();
        ps = &world->GetScene().CreateObject("Burst").AddComponent<ParticleSystem>();
        // These are set before the first frame runs, so the system has no chance to start with its
        // own settings.
        ps->playOnAwake = false;
        ps->rateOverTime = 0;
        ps->startLifetime = 1.0f;
    }
    std::unique_ptr<engine::World> world;
    // Points into the scene of world and is valid only as long as that world is.
    ParticleSystem* ps = nullptr;
};

TEST_F(Particles, EmitAddsAtOnceParticlesDieAfterTheirLifetimeAndClearRemovesThem) {
    ps->transform().SetPosition({1, 2, 3});
    ps->startColor = {1, 0, 0, 1};
    ps->Emit(4);
    ps->startColor = {0, 0, 1, 1};
    ps->Emit(2);
    EXPECT_EQ(ps->ParticleCount(), 6);
    EXPECT_EQ(ps->Particles()[0].color, glm::vec4(1, 0, 0, 1));  // colour fixed at birth
    EXPECT_EQ(ps->Particles()[5].color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(ps->Particles()[0].position, glm::vec3(1, 2, 3));

    // One frame short of the lifetime all six are alive, and the next frame ends them together.
    world->RunFrames(FramesFor(1.0) - 1);
    EXPECT_EQ(ps->ParticleCount(), 6);
    world->Step();
    EXPECT_EQ(ps->ParticleCount(), 0);

    ps->Emit(3);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    // The emitted count is a running total, 4 + 2 + 3, that neither death nor Clear lowers.
    EXPECT_EQ(ps->EmittedCount(), 9);
}

TEST_F(Particles, PlayWaitsTheStartDelayThenEmitsAtTheRateForTheDuration) {
    ps->startDelay = 2.0f;
    ps->rateOverTime = 30;
    ps->duration = 5.0f;
    ps->loop = false;
    ps->Play();
    world->RunFrames(FramesFor(2.0));
    EXPECT_EQ(ps->EmittedCount(), 0);
    // Waiting out the delay already counts as playing.
    EXPECT_TRUE(ps->IsPlaying());
    world->RunFrames(FramesFor(1.0));
    EXPECT_EQ(ps->EmittedCount(), 30);
    // This is 7.5 s after Play. The duration runs from the end of the delay, so emission stopped
    // at 7 s with 30 * 5 = 150, and the youngest particles live until 8 s.
    world->RunFrames(FramesFor(4.5));
    EXPECT_EQ(ps->EmittedCount(), 150);  // the cycle ended at 5 s
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying());  // its last particles are alive
    world->RunFrames(FramesFor(0.5));
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(Particles, LoopingBurstsRepeatEveryCycleAndTheCapDropsTheExcess) {
    ps->duration = 1.0f;
    ps->loop = true;
    ps->startLifetime = 10.0f;
    ps->bursts = {{0.0f, 5}, {0.5f, 1}};
    ps->Play();
    world->RunFrames(FramesFor(2.5));  // bursts at 0, .5, 1, 1.5, 2, 2.5
    // Three bursts of 5 and three of 1 make 18. The long lifetime keeps them all alive, so the cap
    // below meets a full set.
    EXPECT_EQ(ps->EmittedCount(), 18);

    ps->maxParticles = 20;
    world->RunFrames(FramesFor(0.5));  // a 5-burst at 3 s, only 2 fit
    EXPECT_EQ(ps->ParticleCount(), 20);
    EXPECT_EQ(ps->DroppedCount(), 3);

    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());  // stopped particles live on
    // The oldest particles are now 5 s into a lifetime of 10 s, so none has died.
    world->RunFrames(FramesFor(2.0));
    EXPECT_EQ(ps->ParticleCount(), 20);
    EXPECT_EQ(ps->EmittedCount(), 20);  // the dropped three never lived
    // Passing true also removes the living particles.
    ps->Stop(true);
    EXPECT_FALSE(ps->IsAlive());
}

TEST(TrailRenderer, RecordsWhereItsObjectWentForItsTime) {
    auto world = MakeWorld();
    auto& trail = world->GetScene().CreateObject("Trail").AddComponent<engine::TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.5f;
    // This frame records the starting point at the origin, from which 0.2 is less than the minimum
    // distance of 0.5.
    world->Step();
    for (float x : {0.2f, 1.0f, 2.0f}) {
        trail.transform().SetPosition({x, 0, 0});
        world->Step();
    }
    ASSERT_EQ(trail.PositionCount(), 3);  // 0.2 is too close to the start
    EXPECT_EQ(trail.GetPosition(1), glm::vec3(1, 0, 0));
    // Points age even while the object rests, so the newest one goes too.
    world->RunFrames(FramesFor(0.5));
    EXPECT_EQ(trail.PositionCount(), 0);
}

}  // namespace
}  // namespace facadia::test
