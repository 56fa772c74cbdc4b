/*
 * Plays clips generated with ffmpeg through the real video backend and checks pictures,
 * notifications and failures. PlayerRun builds a world, installs the backend in the chosen mode,
 * starts a player and records when its notifications arrive; the tests then step game time to
 * chosen points and look at the centre pixel or the counters. Times are measured from the
 * preparation, not from the start of the world. Decode mode is checked for its pictures,
 * DurationOnly for its timing and texture size.
 */
#include "platform/video/FfmpegVideoBackend.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoSystem.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace facadia::test {
namespace {

using Mode = platform::FfmpegVideoBackend::Mode;
using Rgb = std::array<int, 3>;

// Runs ffmpeg with `args`; true when it succeeded.
bool RunFfmpeg(std::vector<std::string> args) {
    // The program and its common options go in front of the caller's arguments. This comes before
    // the pointers are taken, because inserting moves the strings.
    args.insert(args.begin(), {FACADIA_TEST_FFMPEG, "-hide_banner", "-loglevel", "error", "-y"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    // Success needs a normal exit with code 0; an ffmpeg ended by a signal fails the WIFEXITED
    // test.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A 3 s, 32 x 32 H.264 clip, one solid colour per second: red, green, blue.
std::string MakeColourClip(const TempDir& dir) {
    const std::string path = (dir / "colours.mp4").string();
    std::vector<std::string> args;
    // ffmpeg's "lime" is full green (0, 255, 0), which the tests expect; its "green" is only half
    // as bright. Each colour is a separate one-second input at 10 pictures a second.
    for (const char* colour : {"red", "lime", "blue"})
        args.insert(args.end(), {"-f", "lavfi", "-i", std::string("color=c=") + colour + ":s=32x32:r=10:d=1"});
    // Joins the three inputs into one video stream without sound: 3 x 10 pictures, 3 s in all.
    args.insert(args.end(), {"-filter_complex", "[0][1][2]concat=n=3:v=1:a=0", "-c:v", "libx264", "-pix_fmt",
                             "yuv420p", path});
    EXPECT_TRUE(RunFfmpeg(args)) << "ffmpeg could not make the test clip";
    return path;
}

// One player in a world of its own, already playing when the constructor returns. The listeners
// capture this, so a PlayerRun must stay where it was built.
struct PlayerRun {
    explicit PlayerRun(Mode mode, const std::string& url) : world(MakeWorld()) {
        engine::VideoSystem::Install(*world, std::make_shared<platform::FfmpegVideoBackend>(mode));
        player = &world->GetScene().CreateObject("Video").AddComponent<engine::VideoPlayer>();
        player->url = url;
        // The listeners are added before Play(), so no notification can come before there is
        // someone to count it.
        player->prepareCompleted.AddListener([this](engine::VideoPlayer&) {
            ++prepared;
            preparedAt = Now();
        });
        player->loopPointReached.AddListener([this](engine::VideoPlayer&) {
            ++ended;
            endedAt = Now();
        });
        player->errorReceived.AddListener([this](engine::VideoPlayer&, const std::string&) { ++failed; });
        player->Play();
    }
    // Game time, which moves only when the world steps, so the measured times do not depend on the
    // machine's speed.
    double Now() const { return engine::TicksToSeconds(world->Clock().now); }
    /// Runs until `seconds` after the preparation (at most 10 s of game time in all).
    void RunToVideoTime(double seconds) {
        while (Now() < 10.0 && !(prepared > 0 && Now() - preparedAt >= seconds)) world->Step();
    }
    // Needs a texture, so call it after the preparation. Four bytes per pixel, row by row: for 32
    // x 32 the index is (16 * 32 + 16) * 4 = 2112, and the alpha byte is left out.
    Rgb Centre() const {
        const auto& t = *player->texture();
        const auto i = (static_cast<std::size_t>(t.Height() / 2) * static_cast<std::size_t>(t.Width()) +
                        static_cast<std::size_t>(t.Width() / 2)) * 4;
        return {t.Pixels()[i], t.Pixels()[i + 1], t.Pixels()[i + 2]};
    }

    std::unique_ptr<engine::World> world;
    engine::VideoPlayer* player = nullptr;
    int prepared = 0, ended = 0, failed = 0;
    // -1 stands for "not yet", as 0 is a possible clock value.
    double preparedAt = -1.0, endedAt = -1.0;
};

// Lossy coding and the conversion from YUV move the channels a little; 24 of 255 still tells the
// three colours apart.
void ExpectColour(const Rgb& seen, const Rgb& expected) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(seen[c], expected[c], 24) << "channel " << c;
}

TEST(FfmpegVideoBackend, TheTextureShowsThePictureDueAtEachTimeAndTheEndComesAtTheFilesLength) {
    TempDir dir;
    PlayerRun run(Mode::Decode, "file://" + MakeColourClip(dir));
    // Zero seconds stops at the frame in which the preparation is reported, so the first picture
    // must already be in the texture then.
    run.RunToVideoTime(0.0);
    ASSERT_EQ(run.prepared, 1);
    ASSERT_TRUE(run.player->texture());
    EXPECT_EQ(run.player->texture()->Width(), 32);
    EXPECT_NEAR(run.player->Length(), 3.0, 0.05);
    ExpectColour(run.Centre(), {255, 0, 0});

    // 1.5 and 2.5 lie in the middle of a colour's second, half a second from each change, so a
    // frame of delay cannot change the result.
    run.RunToVideoTime(1.5);
    ExpectColour(run.Centre(), {0, 255, 0});
    run.RunToVideoTime(2.5);
    ExpectColour(run.Centre(), {0, 0, 255});
    EXPECT_EQ(run.ended, 0);

    // Runs a little past the 3 s length so the end has surely been reported; endedAt then shows
    // that it came on time.
    run.RunToVideoTime(3.2);
    EXPECT_EQ(run.ended, 1);
    EXPECT_NEAR(run.endedAt - run.preparedAt, 3.0, 0.05);
    EXPECT_EQ(run.failed, 0);
}

// A looping player goes back in time at the end: the decoder rewinds to the first picture.
TEST(FfmpegVideoBackend, ALoopingVideoShowsItsFirstPictureAgainAfterTheEnd) {
    TempDir dir;
    PlayerRun run(Mode::Decode, MakeColourClip(dir));
    // The constructor has already called Play(), but no frame has run, so the setting is in place
    // long before the first end.
    run.player->isLooping = true;
    run.RunToVideoTime(2.5);
    ExpectColour(run.Centre(), {0, 0, 255});
    // 3.3 s is 0.3 s into the second round, red again, and 4.5 s is 1.5 s into it, green. Passing
    // the end is reported once and does not prepare the clip anew.
    run.RunToVideoTime(3.3);
    EXPECT_EQ(run.ended, 1);
    EXPECT_EQ(run.prepared, 1);
    ExpectColour(run.Centre(), {255, 0, 0});
    run.RunToVideoTime(4.5);
    ExpectColour(run.Centre(), {0, 255, 0});
}

// A cached file is named after its URL's last segment, colons and query included.
TEST(FfmpegVideoBackend, HeadlessTheNotificationsKeepTheFilesRealLengthWithoutDecoding) {
    TempDir dir;
    const auto cached = dir / "promo:2.mp4?v=3";
    std::filesystem::rename(MakeColourClip(dir), cached);
    // This mode must still open the file for its length and size: the end comes after 3 s and the
    // texture is 32 wide. Its pixels are not examined.
    PlayerRun run(Mode::DurationOnly, cached.string());
    run.RunToVideoTime(3.5);
    EXPECT_EQ(run.prepared, 1);
    EXPECT_EQ(run.ended, 1);
    EXPECT_NEAR(run.endedAt - run.preparedAt, 3.0, 0.05);
    EXPECT_EQ(run.player->texture()->Width(), 32);
}

TEST(FfmpegVideoBackend, WhatIsNotAPlayableLocalVideoFailsItsPreparationAndIsLogged) {
    TempDir dir;
    WriteFile(dir / "fake.mp4", "this is not a video at all, only words");
    // A valid media file with sound alone, so opening it succeeds and the missing video stream has
    // to be what fails it.
    ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "sine=d=0.5", (dir / "sound.m4a").string()}));
    // Text under a video's name, a file that does not exist, sound without pictures, and an HTTP
    // address, which is not a local file.
    const std::string cases[] = {(dir / "fake.mp4").string(), (dir / "missing.mp4").string(),
                                 (dir / "sound.m4a").string(), "http://127.0.0.1:1/clip.mp4"};
    for (const Mode mode : {Mode::Decode, Mode::DurationOnly}) {
        for (const auto& url : cases) {
            SCOPED_TRACE(url);
            // Created before the run, so an error logged as early as Play() is caught too.
            engine::LogCapture log;
            PlayerRun run(mode, url);
            run.world->RunFrames(5);
            // Each failure is notified once and logged once over five frames, with no retry, and
            // the player stops although Play() was called.
            EXPECT_EQ(run.failed, 1);
            EXPECT_EQ(run.prepared, 0);
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
            EXPECT_FALSE(run.player->IsPlaying());
        }
    }
}

}  // namespace
}  // namespace facadia::test
