// One game per data directory: a second game started on a directory another running game holds
// stops at once with one line for the player, and the first game goes on saving.

#include "game/app/Game.h"
#include "game/config/Stats.h"

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/World.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

using facadia::test::TempDir;

Manager::GameOptions OnDisk(const std::filesystem::path& dir) {
    Manager::GameOptions options;
    options.dataDirectory = dir;
    options.quitOnSignals = false;
    options.seed = 3;
    options.configBaseAddress = "http://127.0.0.1:9/";  // nothing answers: the splash ends on its own
    return options;
}

TEST(GameDataDirLock, ASecondGameOnTheDirectoryStopsWithOneLineAndTheFirstSavesOn) {
    TempDir dir;
    int ready[2], go[2], report[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(report), 0);
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        Manager::Game game(OnDisk(dir.Path()));
        const char started = engine::Prefs::Store().IsPersistent() ? 'y' : 'n';
        if (write(ready[1], &started, 1) != 1) _exit(3);
        char next;
        if (read(go[0], &next, 1) != 1) _exit(4);
        game.World().Step();
        Config::Stats::Instance().gemCount = 4321;
        Config::Stats::Save();
        const char saved = engine::Prefs::Store().HasPendingChanges() ? 'n' : 'y';
        if (write(report[1], &saved, 1) != 1) _exit(5);
        _exit(0);
    }
    char started = 0;
    ASSERT_EQ(read(ready[0], &started, 1), 1);
    ASSERT_EQ(started, 'y');

    std::string message;
    try {
        Manager::Game second(OnDisk(dir.Path()));
        ADD_FAILURE() << "the second game started";
    } catch (const Manager::DataDirectoryInUse& e) {
        message = e.what();
    }
    EXPECT_EQ(message.rfind("the game is already running on the data directory '" + dir.Path().string() + "'", 0), 0u)
        << message;
    EXPECT_EQ(message.find('\n'), std::string::npos);
    EXPECT_EQ(Manager::Game::Current(), nullptr) << "nothing of the second game is left";
    EXPECT_FALSE(engine::Prefs::IsOpen());

    ASSERT_EQ(write(go[1], "g", 1), 1);
    char saved = 0;
    ASSERT_EQ(read(report[0], &saved, 1), 1);
    EXPECT_EQ(saved, 'y');
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(engine::PrefsStore::Open(dir / "prefs.db")->GetString("stats").find("\"gemCount\":4321"),
              std::string::npos);

    // The first game has ended: the directory is free again, and taking it is the first step.
    Manager::Game later(OnDisk(dir.Path()));
    ASSERT_FALSE(later.StartupTrace().empty());
    EXPECT_EQ(later.StartupTrace().front(), Manager::Game::kDataDirLock);
    EXPECT_EQ(Config::Stats::Instance().gemCount, 4321);
}

// Two games one after the other in one process: the first lets go of the directory when torn down.
TEST(GameDataDirLock, ATornDownGameFreesTheDirectoryForTheNext) {
    TempDir dir;
    { Manager::Game first(OnDisk(dir.Path())); }
    Manager::Game second(OnDisk(dir.Path()));
    EXPECT_TRUE(engine::Prefs::Store().IsPersistent());
}

}  // namespace
