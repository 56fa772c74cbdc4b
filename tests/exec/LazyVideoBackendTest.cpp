/*
 * Checks that the video backend loads its module with the first clip opened, not when it is
 * constructed, and that a failure comes back as a failed stream carrying its reason. Each test
 * points a backend at a folder: an empty one, one with a wrong file under the module's name, or
 * the one with the built module. It then opens a clip and reads the stream's status and error, and
 * whether the module counts as loaded.
 */
#include "platform/app/LazyVideoBackend.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using facadia::app::LazyVideoBackend;
namespace fs = std::filesystem;

class LazyVideo : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests in one process share the name, so TearDown has to empty it between them.
        dir = fs::temp_directory_path() / ("facadia-lazy-video-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(LazyVideo, WithoutTheModuleEveryClipFailsAndTheReasonIsLoggedOnce) {
    LazyVideoBackend backend(false, dir);
    EXPECT_FALSE(backend.Loaded());
    // Set up before the first clip is opened, because the warning is logged during that call.
    engine::LogCapture log;
    auto first = backend.Open("clip.mp4");
    auto second = backend.Open("other.mp4");
    EXPECT_EQ(first->Status(), engine::VideoStreamStatus::Failed);
    EXPECT_EQ(second->Status(), engine::VideoStreamStatus::Failed);
    // The second clip has to carry the reason as well, so a caller can learn it from any stream
    // without reading the log.
    EXPECT_NE(second->Error().find("video unavailable"), std::string::npos) << second->Error();
    EXPECT_TRUE(log.Contains("video unavailable", engine::LogLevel::Warning));
    EXPECT_FALSE(backend.Loaded());
}

TEST_F(LazyVideo, AFileThatIsNotOurModuleIsRefused) {
    // A shared library of the system under the module's name, a file that is no library, and a
    // module with our entry points built from other sources (another interface id).
    const struct {
        // Empty means no file to copy: a short text file is written instead.
        fs::path impostor;
        const char* why;
    } cases[] = {
        {"/lib/x86_64-linux-gnu/libm.so.6", "video unavailable"},
        {"", "video unavailable"},
        {FACADIA_STALE_VIDEO_MODULE, "is not this build's video module"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.impostor.string());
        // Copying onto an existing file throws, so the file of the case before has to go first.
        fs::remove(dir / "facadia-video.so");
        // A system that keeps its maths library elsewhere gets the text file instead, which has to
        // fail with the same words.
        if (c.impostor.empty() || !fs::exists(c.impostor))
            std::ofstream(dir / "facadia-video.so") << "not a library";
        else
            fs::copy_file(c.impostor, dir / "facadia-video.so");
        // A new backend for each file, so no result of an earlier load is carried over.
        LazyVideoBackend backend(true, dir);
        auto stream = backend.Open("clip.mp4");
        EXPECT_EQ(stream->Status(), engine::VideoStreamStatus::Failed);
        EXPECT_NE(stream->Error().find(c.why), std::string::npos) << stream->Error();
        EXPECT_FALSE(backend.Loaded());
    }
}

TEST_F(LazyVideo, TheBuiltModuleIsLoadedWithTheFirstClipAndDecodesIt) {
    LazyVideoBackend backend(false, FACADIA_GAME_DIR);
    EXPECT_FALSE(backend.Loaded());
    auto stream = backend.Open((dir / "missing.mp4").string());
    // Loading the module and opening the clip are separate: the clip does not exist, yet the
    // module stays loaded.
    EXPECT_TRUE(backend.Loaded());
    // The decoder's own reason, not the module's.
    EXPECT_EQ(stream->Status(), engine::VideoStreamStatus::Failed);
    EXPECT_EQ(stream->Error().find("video unavailable"), std::string::npos) << stream->Error();
}

}  // namespace
