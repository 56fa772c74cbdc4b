/*
 * Checks where DataPaths puts the game's data: how the root is chosen, how the store, logs and
 * persistent files lie below it, and which names may become files there. The root is shared by the
 * whole process, so each test sets its own and ends by setting an empty one. ScopedEnv does the
 * same service for the environment variables.
 */
#include "engine/app/DataPaths.h"
#include "engine/log/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using engine::DataPaths;

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied because setenv may overwrite the memory getenv points to. An
        // empty _old means the variable was not set, which is different from being set to an empty
        // string.
        if (const char* old = std::getenv(name)) _old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { _old ? setenv(_name, _old->c_str(), 1) : unsetenv(_name); }

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* _name;
    std::optional<std::string> _old;
};

// An explicit root wins, then FACADIA_DATA_DIR, then an absolute XDG_DATA_HOME, then HOME. The
// first two are used as they stand, while the last two get the game's own folder appended.
TEST(DataPaths, TheRootIsFoundInOrderOfPrecedence) {
    struct Case {
        const char* name;
        const char* setRoot;
        const char* dataDir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"home fallback", nullptr, nullptr, nullptr, "/home/p", "/home/p/.local/share/facadia"},
        {"xdg", nullptr, nullptr, "/x/data", "/home/p", "/x/data/facadia"},
        {"relative xdg ignored", nullptr, nullptr, "rel/data", "/home/p", "/home/p/.local/share/facadia"},
        {"test variable", nullptr, "/t/run", "/x/data", "/home/p", "/t/run"},
        {"command line", "/cli/root", "/t/run", "/x/data", "/home/p", "/cli/root"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null entry clears the variable, so settings on the machine running the test cannot
        // change a case.
        ScopedEnv dataDir("FACADIA_DATA_DIR", c.dataDir);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        // An empty root counts as none given, which sends the first four rows on to the
        // environment.
        DataPaths::SetRoot(c.setRoot ? c.setRoot : "");
        EXPECT_EQ(DataPaths::Root(), std::filesystem::path(c.expected));
    }
    DataPaths::SetRoot({});
}

TEST(DataPaths, StoreLogsAndDownloadsAreApart) {
    facadia::test::TempDir dir;
    DataPaths::SetRoot(dir.Path());
    EXPECT_EQ(DataPaths::PrefsFile().parent_path(), DataPaths::Root());
    EXPECT_EQ(DataPaths::LogDirectory().parent_path(), DataPaths::Root());
    EXPECT_EQ(DataPaths::PersistentDataPath().parent_path(), DataPaths::Root());
    EXPECT_NE(DataPaths::PersistentDataPath(), DataPaths::Root());
    EXPECT_NE(DataPaths::PersistentDataPath(), DataPaths::LogDirectory());
    // Asking for the path also creates the directory; the test itself never makes it.
    EXPECT_TRUE(std::filesystem::is_directory(DataPaths::PersistentDataPath()));
    DataPaths::SetRoot({});
}

// Downloaded names come from URLs: only a plain file name may become a path, and it always lands
// directly inside the persistent data directory, never on the store beside it.
TEST(DataPaths, OnlyPlainNamesBecomeFilesInThePersistentDataDirectory) {
    facadia::test::TempDir dir;
    DataPaths::SetRoot(dir.Path());
    // Without the length the string would end at the zero byte and become "a", a plain and
    // acceptable name.
    const std::string nul("a\0b", 3);
    // "..clip" passes because only the whole names "." and ".." are special. "prefs.db" passes
    // because it lands in the persistent directory and not in the root. The name of 256 bytes is
    // one over the usual Linux limit of 255.
    const struct {
        std::string name;
        bool safe;
    } cases[] = {
        {"intro.mp4?v=2", true}, {"clip.mp4#t=1", true}, {"..clip", true}, {"prefs.db", true},
        {"", false},             {".", false},           {"..", false},    {"../prefs.db", false},
        {"/etc/passwd", false},  {"a/b", false},         {"a\\b", false},  {nul, false},
        {std::string(256, 'n'), false},
        // Control characters would reach terminals and logs through the name.
        {"clip\n.mp4", false},  {"\x1b[31mred.mp4", false}, {"tab\t.mp4", false}, {"del\x7f.mp4", false},
        {"caf\xc3\xa9.mp4", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 20));
        engine::LogCapture log;
        const auto path = DataPaths::PersistentFile(c.name);
        ASSERT_EQ(path.has_value(), c.safe);
        if (path) {
            EXPECT_EQ(path->parent_path(), DataPaths::PersistentDataPath());
            EXPECT_EQ(path->filename().string(), c.name);
        } else {
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        }
    }
    DataPaths::SetRoot({});
}

}  // namespace
