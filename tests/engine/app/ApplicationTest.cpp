/*
 * Checks which URLs OpenURL hands to the installed opener, how SystemUrlOpener runs a helper
 * program, and that Quit reaches the current world. The opener belongs to the whole process, so
 * the first test puts a recording one in place and takes it out again at the end. The helper test
 * uses a small script that writes down the arguments it was given.
 */
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

using engine::Application;
using facadia::test::ReadFile;
using facadia::test::TempDir;
using facadia::test::WriteFile;

TEST(Application, OnlyHttpAndHttpsUrlsAreHandedToTheSystem) {
    auto recorder = std::make_unique<engine::RecordingUrlOpener>();
    // Taken before the move, which leaves recorder null. The reference lasts only while the opener
    // stays installed, so the list has to be compared before SetUrlOpener(nullptr).
    auto& opened = recorder->opened;
    Application::SetUrlOpener(std::move(recorder));
    const struct {
        std::string url;
        bool opens;
    } cases[] = {
        {"https://play.example.com/store/apps/details?id=com.facadia.game", true},
        {"HTTP://example.com/a%20b", true},
        {"https://example.com/a b", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"market://details?id=x", false},
        {"--help", false},
        {"", false},
        {"https://example.com/\nsecond-line", false},
        {std::string("https://example.com/\0x", 21), false},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        engine::LogCapture log;
        EXPECT_EQ(Application::OpenURL(c.url), c.opens);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.opens ? 0 : 1);
        if (c.opens) expected.push_back(c.url);
    }
    EXPECT_EQ(opened, expected);
    Application::SetUrlOpener(nullptr);
}

// The URL reaches the helper as one argument, byte for byte: nothing in it is read by a shell.
TEST(Application, TheSystemOpenerPassesTheUrlAsOneArgumentWithoutAShell) {
    TempDir dir;
    const auto script = dir / "fake-open";
    const auto out = dir / "args";
    // The shell's printf repeats its format for each argument, so the file holds the argument
    // count and then every argument, each closed by a bar. A URL split at its spaces would give a
    // count above 1.
    WriteFile(script, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + out.string() + "'\n");
    chmod(script.c_str(), 0755);
    engine::SystemUrlOpener opener(script.string());
    const std::string url = "https://example.com/?q=$(touch pwned);rm -rf x|y `id` 'a b'";
    ASSERT_TRUE(opener.Open(url));
    // The helper runs as a process of its own; its output can be read only once it has ended.
    opener.WaitForAll();
    EXPECT_EQ(ReadFile(out), "1|" + url + "|");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "pwned"));

    engine::LogCapture log;
    engine::SystemUrlOpener missing((dir / "no-such-program").string());
    EXPECT_FALSE(missing.Open("https://example.com/"));
    EXPECT_TRUE(log.Contains("cannot run", engine::LogLevel::Error));
}

TEST(Application, QuitAsksTheCurrentWorld) {
    {
        engine::LogCapture log;
        Application::Quit();  // no world: nothing to quit, and no crash
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    }
    // Quit takes no world, so it has to find this one by itself.
    auto world = facadia::test::MakeWorld();
    EXPECT_FALSE(world->QuitRequested());
    Application::Quit();
    EXPECT_TRUE(world->QuitRequested());
}

}  // namespace
