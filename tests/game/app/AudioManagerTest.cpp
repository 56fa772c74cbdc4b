// The pooled sound effects: sources taken and given back, mute, and a pool that runs dry.

#include "game/base/AudioManager.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace facadia::test {
namespace {

using Manager::AudioManager;

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override { world = MakeWorld(); }
    AudioManager& Make(int poolCount = 40) {
        // Inactive first, so that the pool size is set before the manager wakes and fills it.
        engine::GameObject& object = world->GetScene().CreateObject("AudioManager");
        object.SetActive(false);
        auto& audio = object.AddComponent<AudioManager>();
        audio.sfxPoolCount = poolCount;
        object.SetActive(true);
        return audio;
    }
    /// A clip of `seconds` at 1 kHz, mono.
    static AudioManager::Clip Clip(double seconds) {
        return std::make_shared<engine::AudioClip>("click", 1000, 1,
                                                   std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000), 0));
    }
    std::unique_ptr<engine::World> world;
};

TEST_F(AudioManagerTest, EffectsInOneFrameUseDifferentSourcesThatComeBackWhenTheirClipEnds) {
    AudioManager& audio = Make();
    EXPECT_EQ(AudioManager::Instance, &audio);
    EXPECT_EQ(audio.IdleSources(), 40);
    EXPECT_EQ(audio.transform().ChildCount(), 40);
    world->Step();
    engine::AudioSource* first = audio.Pool()[0];
    engine::AudioSource* second = audio.Pool()[1];
    audio.PlayNewSfx(Clip(0.05));
    audio.PlayNewSfx(Clip(0.05), 1.5f, 0.5f);
    EXPECT_EQ(audio.IdleSources(), 38);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_FLOAT_EQ(second->Pitch(), 1.5f);
    EXPECT_FLOAT_EQ(second->Volume(), 0.5f);
    // At pitch 1.5 the second clip ends first, and is back in the pool first.
    world->RunFrames(FramesFor(0.05 / 1.5) + 1);
    EXPECT_EQ(audio.IdleSources(), 39);
    EXPECT_EQ(audio.Pool().back(), second);
    EXPECT_FALSE(second->gameObject().ActiveSelf());
    world->RunFrames(FramesFor(0.02));
    EXPECT_EQ(audio.IdleSources(), 40);
    EXPECT_EQ(audio.Pool().back(), first);
}

TEST_F(AudioManagerTest, WhileMutedNoSourceIsTakenAndMutingTwiceRestoresSound) {
    AudioManager& audio = Make();
    audio.Mute();
    audio.PlayNewSfx(Clip(0.05));
    EXPECT_EQ(audio.IdleSources(), 40);
    audio.Mute();
    audio.PlayNewSfx(Clip(0.05));
    EXPECT_EQ(audio.IdleSources(), 39);
}

TEST_F(AudioManagerTest, WithEverySourceBusyAnEffectIsSkippedWithOneWarningPerRun) {
    AudioManager& audio = Make(2);
    engine::LogCapture log;
    for (int i = 0; i < 5; ++i) audio.PlayNewSfx(Clip(1.0));
    EXPECT_EQ(audio.IdleSources(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    world->RunFrames(FramesFor(1.0) + 1);
    EXPECT_EQ(audio.IdleSources(), 2);
    audio.PlayNewSfx(Clip(0.1));
    EXPECT_EQ(audio.IdleSources(), 1);
}

}  // namespace
}  // namespace facadia::test
