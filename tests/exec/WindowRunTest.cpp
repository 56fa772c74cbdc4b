// facadia in its window: a script played there, a screenshot of its end or of a plain run after
// some seconds, and the screenshot refused where no window can open.

#include "GameRun.h"

#include "engine/resources/PngReader.h"

#include "support/WindowDriver.h"

#include <gtest/gtest.h>

#include <set>

namespace facadia::test {
namespace {

// The driver the window tests use (offscreen, or an X server of the suite's own), for the game.
// Leak checking is off in these children: what the GL and desktop libraries keep at exit is not
// ours, and the checker's own thread walk has crashed on the driver's threads there. The game's
// own memory in a window is checked by the in-process window tests.
std::string WindowEnv() {
    return "SDL_VIDEODRIVER=" + WindowDriver::Name() + " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0";
}

std::shared_ptr<engine::Texture> ReadShot(const std::filesystem::path& file) {
    std::string error;
    auto picture = engine::ReadPng(ReadFile(file), file.string(), error);
    EXPECT_TRUE(picture) << error;
    return picture;
}

int Colours(const engine::Texture& picture) {
    std::set<std::uint32_t> seen;
    const auto& px = picture.Pixels();
    for (std::size_t i = 0; i + 3 < px.size(); i += 4 * 7)
        seen.insert(static_cast<std::uint32_t>(px[i]) << 16 | static_cast<std::uint32_t>(px[i + 1]) << 8 | px[i + 2]);
    return static_cast<int>(seen.size());
}

class FacadiaWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (WindowDriver::Name().empty()) GTEST_FAIL() << "no video driver gives an OpenGL context: " << WindowDriver::Why();
    }
    TempDir data;
};

TEST_F(FacadiaWindow, AScriptIsPlayedInTheWindowAndItsEndPhotographed) {
    const auto shot = data.Path() / "play.png";
    const std::string script =
        "wait-until main-view 60\n"
        "press Canvas/Main/Play\n"
        "wait 1.5\n"
        "expect Canvas/Hud visible\n"
        "swipe right\n"
        "wait 1\n";
    const GameRun run = RunGame(data, "--log-level error --script - --screenshot '" + shot.string() + "'", script, false, WindowEnv());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto picture = ReadShot(shot);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 540);
    EXPECT_EQ(picture->Height(), 960);
    EXPECT_GT(Colours(*picture), 40) << "the building and the interface are drawn";
}

TEST_F(FacadiaWindow, AFailingLineInTheWindowFailsTheRunNamingItsLineAndStillPhotographs) {
    const auto shot = data.Path() / "failed.png";
    const GameRun run = RunGame(data, "--log-level error --script - --screenshot '" + shot.string() + "'",
                                "wait-until main-view 60\nexpect Canvas/Main/Nowhere visible\n", false, WindowEnv());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("standard input:2: no widget at 'Canvas/Main/Nowhere'"), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(FacadiaWindow, APlainRunIsPhotographedAfterItsSeconds) {
    const auto shot = data.Path() / "main.png";
    const GameRun run = RunGame(data, "--log-level error --screenshot '" + shot.string() + "' --screenshot-after 1", "",
                                false, WindowEnv());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto picture = ReadShot(shot);
    ASSERT_TRUE(picture);
    EXPECT_GT(Colours(*picture), 40);
}

TEST_F(FacadiaWindow, APictureThatCannotBeWrittenFailsTheRunWhateverLiesAtItsPath) {
    // Something already there (here a folder, which no picture can replace) is not this run's picture.
    const auto shot = data.Path() / "taken.png";
    std::filesystem::create_directory(shot);
    const GameRun run = RunGame(data, "--log-level error --screenshot '" + shot.string() + "' --screenshot-after 0.5", "",
                                false, WindowEnv());
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("the screenshot was not written"), std::string::npos) << run.err;
}

TEST(FacadiaScreenshot, NeedsAWindow) {
    TempDir data;
    const auto shot = data.Path() / "none.png";
    GameRun run = RunGame(data, "--screenshot '" + shot.string() + "'", "", false, "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(run.status, 4);
    EXPECT_NE(run.err.find("--screenshot needs the window (no display"), std::string::npos) << run.err;
    run = RunGame(data, "--screenshot '" + shot.string() + "'");  // with --headless
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_FALSE(std::filesystem::exists(shot));
}

}  // namespace
}  // namespace facadia::test
