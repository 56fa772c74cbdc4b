// The cross-promotion chain on real parts: the cache downloads a clip over loopback HTTP, the
// panel plays the cached file through the FFmpeg decoder, and the picture reaches the material.

#include "platform/video/FfmpegVideoBackend.h"

#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/services/UiVextVideo.h"
#include "game/services/VextVideoCache.h"

#include "engine/app/DataPaths.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/video/VideoSystem.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

// POSIX leaves the declaration of environ to the program; it hands this process's environment to
// ffmpeg.
extern char** environ;

namespace facadia::test {
namespace {

// Makes a two-second red H.264 clip with ffmpeg and returns the file's bytes, which the server
// then sends as its answer body.
std::string MakeRedClip(const TempDir& dir) {
    const std::string path = (dir / "red.mp4").string();
    std::vector<std::string> args = {FACADIA_TEST_FFMPEG, "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi",
                                     "-i", "color=c=red:s=32x32:r=10:d=2", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                                     path};
    // posix_spawn wants a null-terminated array of mutable pointers. They point into the strings
    // of args, so args must not change from here until the spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = -1;
    // status starts at -1 and stays so if the spawn fails, so one check covers both a program that
    // did not start and one that returned an error. posix_spawn does not search PATH, so the macro
    // must hold a usable path.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
    EXPECT_EQ(status, 0) << "ffmpeg could not make the clip";
    return ReadFile(path);
}

TEST(CrossPromotionEndToEnd, ADownloadedClipPlaysInThePanelThroughTheDecoder) {
    TempDir dir;
    TempDir data;
    // Data root, preferences, configuration and stats are process-wide. They are put into a known
    // state before the world is built and put back at the end.
    engine::DataPaths::SetRoot(data.Path());
    engine::Prefs::Use(engine::PrefsStore::InMemory());
    Config::GlobalConfig::Unload();
    Config::Stats::Unload();
    const std::string clip = MakeRedClip(dir);
    // Every path gets the same clip. The handler refers to the local string, which is declared
    // first and so outlives the server.
    LoopbackServer server{[&](const HttpRequestSeen&) { return Answer(200, clip, "Content-Type: video/mp4\r\n"); }};
    {
        // The inner scope ends the life of the world and its objects before the configuration,
        // preferences and data root they use are taken away below.
        auto& advertisement = Config::GlobalConfig::Advertisement();
        advertisement.crossVideoMinLevel = 0;
        advertisement.crossVideos = {{"Red Clip", server.Url("/videos/red.mp4?v=1"), "https://example.org/red"}};

        auto world = MakeWorld();
        engine::Screen::SetSize(1080, 1920);
        engine::EventSystem::Install(*world);
        engine::VideoSystem::Install(*world, std::make_shared<platform::FfmpegVideoBackend>());
        VextVideoCache::OnRuntimeInitialized();
        auto& canvas = world->GetScene().CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        UiVextVideo& panel = UiVextVideo::Create(canvas.transform());

        // The download runs in real time while frames run as fast as they can, so the limit is a
        // real-time one and not a number of frames.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!panel.targetObject->ActiveSelf() && std::chrono::steady_clock::now() < giveUp) world->Step();
        ASSERT_TRUE(panel.targetObject->ActiveSelf());
        // One request in all: the panel plays the cached file and does not fetch the clip a second
        // time.
        EXPECT_EQ(server.Seen().size(), 1u);
        ASSERT_TRUE(panel.targetMaterial->MainTexture());
        const auto& pixels = panel.targetMaterial->MainTexture()->Pixels();
        ASSERT_GE(pixels.size(), 4u);
        // Red and green of the first pixel. The bounds are loose because conversion to yuv420p and
        // lossy coding shift pure red slightly.
        EXPECT_GT(pixels[0], 200);
        EXPECT_LT(pixels[1], 40);
        // The player gets the local path, not the server's URL, and the query stays part of the
        // cached file's name.
        EXPECT_EQ(panel.videoPlayer->url, (engine::DataPaths::PersistentDataPath() / "red.mp4?v=1").string());
        world.reset();
    }
    Config::Stats::Unload();
    Config::GlobalConfig::Unload();
    engine::Prefs::Use(nullptr);
    engine::DataPaths::SetRoot({});
}

}  // namespace
}  // namespace facadia::test
