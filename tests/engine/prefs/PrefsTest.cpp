/*
 * Checks which store the static Prefs opens on first use: prefs.db in the data root, or a memory
 * store when FACADIA_PREFS says so. Use(nullptr) drops the current store so that the next access
 * chooses again, which is why it follows the setup of root and environment.
 */
#include "engine/app/DataPaths.h"
#include "engine/prefs/Prefs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using engine::DataPaths;
using engine::Prefs;
using facadia::test::TempDir;

TEST(Prefs, OpensTheStoreInTheDataRootOnFirstUse) {
    TempDir dir;
    DataPaths::SetRoot(dir.Path());
    // The suite's own setting would select the memory store, and no file would be written.
    unsetenv("FACADIA_PREFS");
    Prefs::Use(nullptr);
    Prefs::SetInt("VextConfig.LevelGroup", 1);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::Store().File(), dir / "prefs.db");
    Prefs::Use(nullptr);
    EXPECT_EQ(Prefs::GetInt("VextConfig.LevelGroup"), 1);  // reopened from the file
    Prefs::Use(nullptr);
    DataPaths::SetRoot({});
}

// The test suites run with FACADIA_PREFS=memory, so no test touches the player's real store.
TEST(Prefs, TheMemoryModeWritesNoFile) {
    TempDir dir;
    DataPaths::SetRoot(dir.Path());
    setenv("FACADIA_PREFS", "memory", 1);
    Prefs::Use(nullptr);
    Prefs::SetString("stats", "{}");
    EXPECT_TRUE(Prefs::Save());
    EXPECT_FALSE(Prefs::Store().IsPersistent());
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    Prefs::Use(nullptr);
    DataPaths::SetRoot({});
}

}  // namespace
