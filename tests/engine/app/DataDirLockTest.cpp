/*
 * Checks that a data directory has one holder at a time, within one process and between a parent
 * and its forked child. A refused Acquire still returns an object, whose result and message tell
 * that the directory is taken and by which process. The lock ends with Release or with the process
 * that holds it.
 */
#include "engine/app/DataDirLock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

using engine::DataDirLock;
using facadia::test::TempDir;

TEST(DataDirLock, OneHolderAtATimeInThisProcessAndAfterRelease) {
    TempDir dir;
    // Nothing has made this directory beforehand; Acquire copes with that.
    DataDirLock first = DataDirLock::Acquire(dir / "data");
    ASSERT_EQ(first.GetResult(), DataDirLock::Result::Held);
    EXPECT_TRUE(first.Message().empty());

    // The refusal must also work inside one process. POSIX record locks taken with fcntl would not
    // give that, since they never conflict within their own process.
    DataDirLock second = DataDirLock::Acquire(dir / "data");
    EXPECT_EQ(second.GetResult(), DataDirLock::Result::HeldElsewhere);
    EXPECT_FALSE(second.Held());
    EXPECT_EQ(second.Message(), "the game is already running on the data directory '" + (dir / "data").string() +
                                    "' (process " + std::to_string(getpid()) + ")");

    DataDirLock other = DataDirLock::Acquire(dir / "other");
    EXPECT_TRUE(other.Held()) << "another directory is another game's";

    first.Release();
    EXPECT_TRUE(DataDirLock::Acquire(dir / "data").Held());
}

TEST(DataDirLock, ASecondProcessIsToldTheGameIsRunningUntilTheFirstEnds) {
    TempDir dir;
    // One pipe reports that the child has tried the lock, the other tells it to end. The parent
    // therefore makes its attempt while the child is still holding.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataDirLock lock = DataDirLock::Acquire(dir.Path());
        const char held = lock.Held() ? 'y' : 'n';
        // _exit runs no destructors, so the child never tears down its copies of dir and lock.
        if (write(ready[1], &held, 1) != 1) _exit(3);
        char go;
        if (read(done[0], &go, 1) != 1) _exit(4);
        _exit(0);  // ends without releasing: the lock goes with the process
    }
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');

    DataDirLock second = DataDirLock::Acquire(dir.Path());
    EXPECT_EQ(second.GetResult(), DataDirLock::Result::HeldElsewhere);
    EXPECT_NE(second.Message().find("the game is already running"), std::string::npos);
    EXPECT_NE(second.Message().find("(process " + std::to_string(child) + ")"), std::string::npos);

    ASSERT_EQ(write(done[1], "g", 1), 1);
    int status = 0;
    // Waiting for the child's end comes before the last Acquire, which could otherwise run while
    // the lock is still held.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(DataDirLock::Acquire(dir.Path()).Held());
}

TEST(DataDirLock, APathWithALineBreakStillGivesOneLine) {
    TempDir dir;
    const auto odd = dir / "two\nlines";
    DataDirLock first = DataDirLock::Acquire(odd);
    ASSERT_TRUE(first.Held());
    const DataDirLock second = DataDirLock::Acquire(odd);
    EXPECT_EQ(second.Message().find('\n'), std::string::npos);
}

}  // namespace
