/*
 * Checks that an AudioSource measures its playing time by the world's frames, so a clip lasts
 * equally long with or without a sound device. Tests of length start a source and step the world
 * until IsPlaying turns false. With a backend installed, the source also reports the start and
 * stop of its voice, which the recording backend keeps for comparison. Refused plays are checked
 * through the log.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace facadia::test {
namespace {

using engine::AudioSource;

std::shared_ptr<const engine::AudioClip> Clip(double seconds, int channels = 1) {
    const int rate = 8000;
    // The count covers all channels together: one second of stereo is 16,000 samples. A length
    // taken from samples and rate alone would make that clip last two seconds.
    const auto samples = static_cast<std::size_t>(seconds * rate * channels);
    return std::make_shared<engine::AudioClip>("beep", rate, channels, std::vector<std::int16_t>(samples, 0));
}

// Frames (1 ms each) until the source stops, counting the frame it was started in as 0.
std::int64_t FramesPlayed(engine::World& world, AudioSource& source, std::int64_t limit = 10'000) {
    // The limit keeps a source that never stops from hanging the test; the returned 10,000 then
    // fails the comparison.
    std::int64_t frames = 0;
    while (source.IsPlaying() && frames < limit) {
        world.Step();
        ++frames;
    }
    return frames;
}

struct PlayCase {
    double clipSeconds;
    int channels;
    float pitch;
    std::int64_t frames;
};

// The expected frames are the clip's milliseconds divided by the size of the pitch: 1000 / 0.5 =
// 2000. The sign changes the direction only, so -2 takes 500 like 2.
TEST(AudioSource, PlaysForTheClipLengthOverThePitchOnGameTime) {
    const PlayCase cases[] = {
        {1.0, 1, 1.0f, 1000}, {1.0, 2, 1.0f, 1000}, {1.0, 1, 2.0f, 500},
        {1.0, 1, 0.5f, 2000}, {1.0, 1, -2.0f, 500},  // backwards, same speed
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clipSeconds << " s, " << c.channels << " ch, pitch " << c.pitch);
        auto world = MakeWorld();
        auto& source = world->GetScene().CreateObject("Sfx").AddComponent<AudioSource>();
        source.clip = Clip(c.clipSeconds, c.channels);
        source.SetPitch(c.pitch);
        source.Play();
        EXPECT_EQ(FramesPlayed(*world, source), c.frames);
    }
}

TEST(AudioSource, PitchChangedMidwayPlaysTheRestAtTheNewSpeedAndLoopsNeverEnd) {
    auto world = MakeWorld();
    auto& source = world->GetScene().CreateObject("Sfx").AddComponent<AudioSource>();
    source.clip = Clip(1.0);
    source.Play();
    world->RunFrames(250);
    // The 250 frames so far used 0.25 s at pitch 1. The remaining 0.75 s takes 1.5 s at half
    // speed, hence 1500 frames.
    source.SetPitch(0.5f);  // 0.75 s of clip left at half speed
    EXPECT_EQ(FramesPlayed(*world, source), 1500);

    source.loop = true;
    // The finished source starts again from the beginning and keeps the pitch set above.
    source.Play();
    world->RunFrames(2500);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.25, 1e-9);  // 1.25 s of clip at pitch 0.5, wrapped
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioSource, WithoutADeviceTheGameRunsSilentlyAfterOneWarning) {
    engine::LogCapture log;
    auto world = MakeWorld();
    // The warning comes from Install, before any source exists, and playing later adds no error.
    engine::AudioSystem::Install(*world);  // no backend: no device
    EXPECT_TRUE(log.Contains("no sound device", engine::LogLevel::Warning));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    auto& source = world->GetScene().CreateObject("Sfx").AddComponent<AudioSource>();
    source.clip = Clip(0.1);
    source.Play();
    EXPECT_EQ(FramesPlayed(*world, source), 100);
}

TEST(AudioSource, TellsTheDeviceWhatToPlayAndStopsItWithTheObject) {
    auto world = MakeWorld();
    // The test keeps its share of the backend so that it can read the calls after handing it over.
    auto backend = std::make_shared<engine::RecordingAudioBackend>();
    engine::AudioSystem::Install(*world, backend);
    auto& object = world->GetScene().CreateObject("Sfx");
    auto& source = object.AddComponent<AudioSource>();
    source.clip = Clip(1.0);
    // Volume is cut to 1, while the pitch of 1.25 reaches the backend unchanged as the call's
    // value.
    source.SetVolume(1.5f);  // clamped
    source.SetPitch(1.25f);
    source.Play();
    ASSERT_EQ(backend->calls.size(), 1u);
    EXPECT_EQ(backend->calls[0].kind, engine::RecordingAudioBackend::Call::Play);
    EXPECT_EQ(backend->calls[0].clip, "beep");
    EXPECT_FLOAT_EQ(backend->calls[0].value, 1.25f);
    EXPECT_FLOAT_EQ(backend->calls[0].volume, 1.0f);
    engine::Destroy(object);
    // The stop is looked for after a frame has passed since Destroy. It must name the voice from
    // the Play call, or another sound could be silenced.
    world->Step();
    ASSERT_EQ(backend->calls.size(), 2u);
    EXPECT_EQ(backend->calls[1].kind, engine::RecordingAudioBackend::Call::Stop);
    EXPECT_EQ(backend->calls[1].voice, backend->calls[0].voice);
}

TEST(AudioSource, RefusesToPlayWithoutAClipOrWhileInactive) {
    engine::LogCapture log;
    auto world = MakeWorld();
    auto& object = world->GetScene().CreateObject("Sfx");
    auto& source = object.AddComponent<AudioSource>();
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(log.Contains("without a clip", engine::LogLevel::Warning));

    source.clip = Clip(1.0);
    object.SetActive(false);
    source.Play();
    // Activating the object afterwards shows that a refused Play is forgotten, not kept for later.
    object.SetActive(true);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(log.Contains("inactive", engine::LogLevel::Warning));
}

}  // namespace
}  // namespace facadia::test
