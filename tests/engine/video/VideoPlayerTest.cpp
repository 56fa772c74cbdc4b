/*
 * Plays scripted videos through a VideoPlayer and checks when it prepares, shows frames, ends,
 * loops or fails. The fixture's listeners turn the player's three events into lines in one log, so
 * a test can compare order and number at once. Time moves only when a test steps the world, which
 * lets the checks fall on the exact step where something should happen.
 */
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/video/ScriptedVideoBackend.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace facadia::test {
namespace {

using engine::ScriptedVideoBackend;
using engine::VideoPlayer;

class Video : public ::testing::Test {
protected:
    Video() {
        world = MakeWorld();
        backend = std::make_shared<ScriptedVideoBackend>();
        // The numbers below follow from these two clips: a.mp4 lasts 0.5 s and b.mp4 0.2 s, both
        // at 10 frames a second.
        backend->Add("a.mp4", {.width = 32, .height = 18, .length = 0.5, .frameRate = 10, .prepareFrames = 3, .fail = false});
        backend->Add("b.mp4", {.width = 8, .height = 8, .length = 0.2, .frameRate = 10, .prepareFrames = 1, .fail = false});
        engine::VideoSystem::Install(*world, backend);
        player = &world->GetScene().CreateObject("Player").AddComponent<VideoPlayer>();
        player->prepareCompleted.AddListener([this](VideoPlayer& p) { log.push_back("prepared " + p.url); });
        player->loopPointReached.AddListener([this](VideoPlayer& p) { log.push_back("end " + p.url); });
        player->errorReceived.AddListener([this](VideoPlayer&, const std::string&) { log.push_back("error"); });
    }
    std::unique_ptr<engine::World> world;
    std::shared_ptr<ScriptedVideoBackend> backend;
    VideoPlayer* player = nullptr;
    std::vector<std::string> log;
};

TEST_F(Video, PreparesThenPlaysIntoItsTextureAndStopsAtTheEndOnGameTime) {
    player->url = "a.mp4";
    player->Play();
    // With prepareFrames at 3, three steps leave the player unprepared. The fourth completes it
    // and already shows frame 0.
    world->RunFrames(3);
    EXPECT_FALSE(player->IsPrepared());
    world->Step();
    ASSERT_EQ(log, std::vector<std::string>{"prepared a.mp4"});
    ASSERT_TRUE(player->texture());
    EXPECT_EQ(player->texture()->Width(), 32);
    EXPECT_EQ(ScriptedVideoBackend::FrameShown(*player->texture()), 0);
    EXPECT_TRUE(player->IsPlaying());

    // 0.35 s at 10 frames a second is 3.5 frames in, so frame 3 is showing.
    world->RunFrames(FramesFor(0.35));
    EXPECT_EQ(ScriptedVideoBackend::FrameShown(*player->texture()), 3);
    // This stops one step short of the full 0.5 s, so the end must not be logged yet.
    world->RunFrames(FramesFor(0.15) - 1);
    EXPECT_EQ(log.size(), 1u);
    world->Step();  // 0.5 s after the frame it started in
    EXPECT_EQ(log.back(), "end a.mp4");
    EXPECT_FALSE(player->IsPlaying());
    world->RunFrames(100);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Video, AListenerAtTheEndCanStartTheNextVideoIntoTheSameTexture) {
    auto texture = std::make_shared<engine::Texture>("panel", 1, 1);
    player->targetTexture = texture;
    std::vector<std::string> playlist{"b.mp4", "a.mp4"};
    std::size_t next = 0;
    auto playNext = [&](VideoPlayer& p) {
        // The end of the last clip calls this too. Returning here leaves the player stopped.
        if (next >= playlist.size()) return;
        p.url = playlist[next++];
        p.Play();
    };
    player->loopPointReached.AddListener(playNext);
    playNext(*player);
    // The clips take 0.2 + 0.5 = 0.7 s, which leaves 0.3 s for the steps spent preparing.
    world->RunFrames(FramesFor(1.0));
    EXPECT_EQ(log, (std::vector<std::string>{"prepared b.mp4", "end b.mp4", "prepared a.mp4", "end a.mp4"}));
    EXPECT_EQ(player->texture(), texture);
    // The texture began as 1 by 1, so it was resized in place to a.mp4's width.
    EXPECT_EQ(texture->Width(), 32);
    EXPECT_EQ(backend->OpenCount(), 2);
}

TEST_F(Video, LoopingReportsEveryPassAndKeepsPlaying) {
    player->url = "b.mp4";
    player->isLooping = true;
    player->Prepare();
    world->RunFrames(2);  // one poll still preparing
    EXPECT_TRUE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());
    player->Play();
    world->RunFrames(FramesFor(0.7));
    // Passes end at 0.2, 0.4 and 0.6 s, and 0.7 s is then 0.1 s into the fourth.
    EXPECT_EQ(std::count(log.begin(), log.end(), "end b.mp4"), 3);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_NEAR(player->Time(), 0.1, 1e-6);
}

TEST_F(Video, AMissingVideoOrBackendIsAnErrorThatStopsNothingElse) {
    engine::LogCapture capture;
    player->url = "missing.mp4";
    player->Play();
    world->RunFrames(3);
    // Exactly one entry: the failure is reported once, not again on the following frames.
    EXPECT_EQ(log, std::vector<std::string>{"error"});
    EXPECT_TRUE(capture.Contains("missing.mp4", engine::LogLevel::Error));
    EXPECT_FALSE(player->IsPlaying());

    // This world never had VideoSystem installed, so Play has to fail by itself, before any step.
    auto bare = MakeWorld();
    auto& lone = bare->GetScene().CreateObject("Player").AddComponent<VideoPlayer>();
    lone.url = "a.mp4";
    lone.Play();
    EXPECT_TRUE(capture.Contains("no video backend", engine::LogLevel::Error));
    EXPECT_FALSE(lone.IsPlaying());
}

}  // namespace
}  // namespace facadia::test
