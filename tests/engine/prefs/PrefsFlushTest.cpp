// The store's flush system saves once the components have heard of a pause or a quit.

#include "engine/app/DataPaths.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsFlushSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Prefs;
using engine::PrefsStore;
using facadia::test::TempDir;

// Writes the "leave" stone when the application leaves, without saving, as the game's controller does.
class LeaveWriter : public engine::ComponentOf<LeaveWriter> {
public:
    // Writes on the pause edge alone; on resume the key is left as it is, so any change in the
    // file at that point could only come from the flush system.
    void OnApplicationPause(bool paused) override {
        if (paused) Prefs::SetString("RTIME_leave", "paused");
    }
    void OnApplicationQuit() override { Prefs::SetString("RTIME_leave", "quit"); }
};

// Opens a second store on the same file while the test's own store is still in use, so it sees
// flushed values and not those pending in memory.
std::string StoredLeave(const std::filesystem::path& file) {
    return PrefsStore::Open(file)->GetString("RTIME_leave", "none");
}

TEST(PrefsFlush, WhatComponentsWriteWhenTheApplicationLeavesIsSaved) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    Prefs::Use(PrefsStore::Open(file));
    auto world = facadia::test::MakeWorld();
    world->AddSystem<engine::PrefsFlushSystem>(engine::FramePhase::Late);
    world->GetScene().CreateObject("controller").AddComponent<LeaveWriter>();
    world->Step();

    world->Pause(true);
    EXPECT_EQ(StoredLeave(file), "paused");
    // This stays pending through the resume, and the component replaces it with "quit" before the
    // last save.
    Prefs::SetString("RTIME_leave", "resumed");
    world->Pause(false);
    EXPECT_EQ(StoredLeave(file), "paused") << "coming back is no reason to write";
    world->Quit();
    EXPECT_EQ(StoredLeave(file), "quit");
    // Prefs is static, so the store would otherwise outlive this test and its temporary folder.
    Prefs::Use(nullptr);
}

TEST(PrefsFlush, AWorldWithoutAnOpenStoreOpensNone) {
    TempDir dir;
    engine::DataPaths::SetRoot(dir.Path());
    {
        // The inner block destroys the world before the checks, so its teardown must not open a
        // store either.
        auto world = facadia::test::MakeWorld();
        world->AddSystem<engine::PrefsFlushSystem>(engine::FramePhase::Late);
        world->Pause(true);
        world->Quit();
    }
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db"));
    engine::DataPaths::SetRoot({});
}

}  // namespace
