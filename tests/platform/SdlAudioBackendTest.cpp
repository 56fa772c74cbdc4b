// Sound through SDL_mixer on SDL's dummy audio driver (no sound card needed): voices on mixer
// channels, resampling for pitch, pause, and a silent game when there is no device at all.

#include "platform/sdl/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using facadia::sdl::SdlAudioBackend;

engine::AudioClip Ramp(int rate, int channels, int frames) {
    std::vector<std::int16_t> samples;
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) samples.push_back(static_cast<std::int16_t>(f * 10 + c));
    return engine::AudioClip("ramp", rate, channels, std::move(samples));
}

TEST(SdlAudioResample, PitchChangesLengthAndMonoBecomesStereo) {
    struct Case {
        int rate, channels;
        float pitch;
        std::size_t frames;
    };
    const Case cases[] = {
        {44100, 1, 1.0f, 4410},   // same rate: same frames
        {44100, 1, 2.0f, 2205},   // twice as fast: half as long
        {44100, 2, 0.5f, 8820},   // half speed: twice as long
        {22050, 1, 1.0f, 4410},   // half the device rate: twice the frames
        {44100, 1, -1.0f, 4410},  // the sign of a pitch does not reverse it
    };
    for (const Case& c : cases) {
        const auto clip = Ramp(c.rate, c.channels, c.rate / 10);
        const auto out = SdlAudioBackend::Resample(clip, c.pitch);
        EXPECT_EQ(out.size(), c.frames * 2) << c.rate << " " << c.pitch;
    }
    const auto mono = SdlAudioBackend::Resample(Ramp(44100, 1, 100), 1.0f);
    EXPECT_EQ(mono[20], 100);  // frame 10 on both sides
    EXPECT_EQ(mono[21], 100);
    const auto doubled = SdlAudioBackend::Resample(Ramp(44100, 2, 100), 2.0f);
    EXPECT_EQ(doubled[20], 200);  // frame 10 of the output is frame 20 of the clip, left
    EXPECT_EQ(doubled[21], 201);
    EXPECT_TRUE(SdlAudioBackend::Resample(Ramp(44100, 1, 100), 0.0f).empty());
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(SdlAudioTest, VoicesPlayOnChannelsUntilStopped) {
    SdlAudioBackend backend;
    std::string error;
    ASSERT_TRUE(backend.Open(error)) << error;
    ASSERT_TRUE(backend.HasDevice());
    const auto clip = Ramp(44100, 1, 44100 * 5);  // five seconds: still playing during the test
    const engine::VoiceId a = backend.Play(clip, 1.0f, 0.5f, false);
    const engine::VoiceId b = backend.Play(clip, 1.5f, 1.0f, true);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(backend.IsPlaying(a));
    EXPECT_TRUE(backend.IsPlaying(b));
    EXPECT_NE(backend.ChannelOf(a), backend.ChannelOf(b));
    EXPECT_EQ(Mix_Volume(backend.ChannelOf(a), -1), MIX_MAX_VOLUME / 2);
    backend.SetVolume(a, 0.25f);
    EXPECT_EQ(Mix_Volume(backend.ChannelOf(a), -1), 32);

    backend.PauseAll(true);
    EXPECT_EQ(Mix_Paused(-1), 2);
    backend.PauseAll(false);
    EXPECT_EQ(Mix_Paused(-1), 0);

    // A new pitch goes on at the new speed on the same voice.
    backend.SetPitch(b, 0.5f);
    EXPECT_TRUE(backend.IsPlaying(b));
    backend.Stop(a);
    EXPECT_FALSE(backend.IsPlaying(a));
    EXPECT_EQ(backend.ChannelOf(a), -1);
    backend.Stop(a);  // again: ignored
    EXPECT_TRUE(backend.IsPlaying(b));
}

TEST(SdlAudioNoDevice, OpenFailsAndNothingPlays) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudioBackend backend;
    std::string error;
    EXPECT_FALSE(backend.Open(error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(backend.HasDevice());
    EXPECT_EQ(backend.Play(Ramp(44100, 1, 100), 1.0f, 1.0f, false), 0u);
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
