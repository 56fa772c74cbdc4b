/*
 * Checks that a whole-file write through Files either puts the new content in place or fails with
 * one logged error, leaving the directory as it was.
 */
#include "engine/app/Files.h"
#include "engine/log/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Files;
using facadia::test::ReadFile;
using facadia::test::TempDir;

TEST(Files, AWholeFileWriteCreatesOrReplacesAndLeavesNoTemporary) {
    TempDir dir;
    const auto file = dir / "intro.mp4?v=2";
    EXPECT_FALSE(Files::Exists(file));
    const std::vector<std::uint8_t> bytes{0, 1, 2, 255, 0};
    ASSERT_TRUE(Files::WriteAllBytes(file, bytes));
    EXPECT_TRUE(Files::Exists(file));
    // The length is given because the content starts and ends with a zero byte.
    EXPECT_EQ(ReadFile(file), std::string("\0\1\2\xff\0", 5));
    ASSERT_TRUE(Files::WriteAllText(file, "shorter"));
    EXPECT_EQ(ReadFile(file), "shorter");
    // The empty braces are the end iterator, so this counts directory entries; a forgotten
    // temporary would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    EXPECT_FALSE(Files::Exists(dir.Path())) << "a folder is not a file";
}

TEST(Files, AFailedWriteIsLoggedAndKeepsWhatWasThere) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    facadia::test::WriteFile(dir / "blocker", "keep");
    // The target is a folder, its parent is a plain file, or its parent does not exist. Missing
    // folders are not created by a write.
    for (const auto& target : {dir / "folder", dir / "blocker" / "x", dir / "missing" / "x"}) {
        SCOPED_TRACE(target.string());
        engine::LogCapture log;
        EXPECT_FALSE(Files::WriteAllText(target, "data"));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
    EXPECT_EQ(ReadFile(dir / "blocker"), "keep");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

}  // namespace
