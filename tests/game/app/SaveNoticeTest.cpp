// The main screen tells the player what became of their saved progress: once per run for what
// opening the store found, and again whenever saving starts to fail during play.

#include "game/app/ApplicationManager.h"
#include "game/app/Game.h"
#include "game/app/SaveNotice.h"
#include "game/app/ViewManager.h"
#include "game/config/Stats.h"
#include "game/puzzle/GameManager.h"

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/SavedHook.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "engine/scene/World.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace {

using facadia::test::TempDir;
using Manager::SaveNotice;

constexpr int kFramesPerSecond = 60;  // the play step

class SaveNoticeTest : public ::testing::Test {
protected:
    // A game whose store can save, or one whose store could not be opened (memory only).
    void Start(bool canSave) {
        facadia::test::WriteFile(_dir / "blocker", "a file where the data folder should be");
        Start(canSave ? std::function<void()>() : [this] {
            engine::PrefsStore::Options quick;
            quick.attempts = 1;
            engine::Prefs::Use(engine::PrefsStore::Open(_dir / "blocker" / "prefs.db", quick));
        });
    }
    // A game whose store `open` puts in place (none: a store in memory).
    void Start(std::function<void()> open) {
        Manager::GameOptions options;
        options.dataDirectory = _dir.Path();
        options.inMemoryStore = true;
        options.seed = 5;
        options.quitOnSignals = false;
        options.configBaseAddress = "http://127.0.0.1:9/";  // refused: the splash ends at once
        options.houseAdSettings.fillRate = 0.0;
        options.resourceRoots = roots;
        if (open)
            options.steps.push_back({"TheTestsStore", std::string(Manager::Game::kPrefs),
                                     [open](Manager::Game&) { open(); }, nullptr});
        _game = std::make_unique<Manager::Game>(std::move(options));
        auto* app = Manager::ApplicationManager::instance;
        auto* view = Manager::ViewManager::Instance;
        ASSERT_NE(app, nullptr);
        ASSERT_NE(view, nullptr);
        for (int frame = 0; frame < 30 * kFramesPerSecond; ++frame) {
            if (app->ConfigFetchEnded() && !view->CurrentTransition().IsActive()) break;
            World().Step();
        }
        World().Step();
    }
    engine::World& World() { return _game->World(); }
    std::filesystem::path Dir() const { return _dir.Path(); }
    void ShowMainAgain() {
        Manager::ViewManager::Instance->HideMainObject();
        World().Step();
        Manager::ViewManager::Instance->ShowMainView();
        World().Step();
    }
    bool Shown(const char* path) {
        const engine::GameObject* object = World().GetScene().Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    bool NoticeShown() {
        const engine::GameObject* panel = World().GetScene().Find("Canvas/Main/SaveNotice/Panel");
        return panel != nullptr && panel->ActiveInHierarchy();
    }
    std::string NoticeText() {
        const engine::GameObject* text = World().GetScene().Find("Canvas/Main/SaveNotice/Panel/Message");
        return text && text->GetComponent<engine::Text>() ? text->GetComponent<engine::Text>()->text : "(none)";
    }

protected:
    TempDir _dir;
    std::vector<std::filesystem::path> roots;  // none: the game's own
    std::unique_ptr<Manager::Game> _game;
};

TEST_F(SaveNoticeTest, AStoreThatCannotSaveIsSaidOnceOnTheMainScreen) {
    Start(false);
    ASSERT_FALSE(engine::Prefs::Store().CanSave());
    ASSERT_TRUE(Manager::ViewManager::Instance->mainViewObject->gameObject().ActiveInHierarchy());
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(NoticeText(), SaveNotice::kMemoryOnlyText);

    // Two frames more than the display time, so that rounding cannot leave the notice up at the
    // check.
    World().RunFrames(static_cast<int>(SaveNotice::kShowSeconds * kFramesPerSecond) + 2);
    EXPECT_FALSE(NoticeShown()) << "it goes away by itself";

    // The main screen comes back later in the run: the player has been told already.
    Manager::ViewManager::Instance->HideMainObject();
    // A frame with the main screen hidden, so that its return is a real change and not a hide and
    // a show within one frame.
    World().Step();
    Manager::ViewManager::Instance->ShowMainView();
    World().RunFrames(kFramesPerSecond);
    EXPECT_FALSE(NoticeShown());
}

TEST_F(SaveNoticeTest, AStoreThatSavesShowsNoNotice) {
    Start(true);
    // A full second, so that a notice that comes up late would be caught too.
    World().RunFrames(kFramesPerSecond);
    EXPECT_TRUE(Manager::ViewManager::Instance->mainViewObject->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(NoticeShown());
    // Needed because NoticeShown is also false when the panel is missing; without this the test
    // would pass in a scene that has no notice at all.
    EXPECT_NE(World().GetScene().Find("Canvas/Main/SaveNotice/Panel"), nullptr) << "the notice is in the scene";
}

// A store that went missing while its last good copy stayed: the copy comes back and is said.
TEST_F(SaveNoticeTest, AStoreRestoredFromItsCopyIsSaid) {
    const auto file = Dir() / "prefs.db";
    {
        auto store = engine::PrefsStore::Open(file);
        store->SetString(std::string(Config::Stats::kPrefsKey), R"({"currentLevel":6,"gemCount":709})");
        ASSERT_TRUE(store->Flush());
    }
    std::filesystem::remove(file);
    Start([file] { engine::Prefs::Use(engine::PrefsStore::Open(file)); });
    EXPECT_EQ(Config::Stats::Instance().currentLevel, 6);
    EXPECT_EQ(Config::Stats::Instance().gemCount, 709);
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(NoticeText(), SaveNotice::kRestoredText);
}

// Saving fails during play (here another program holds the store's write lock): the main screen
// says so as soon as it is up, the record is held, and the next save once the store is free
// writes it; a second failure later is said again.
TEST_F(SaveNoticeTest, ASaveThatFailsDuringPlayIsSaidAtOnceAndTheRecordIsSavedLater) {
    const auto file = Dir() / "prefs.db";
    Start([file] {
        engine::PrefsStore::Options noWait;
        noWait.busyTimeout = std::chrono::milliseconds(0);
        engine::Prefs::Use(engine::PrefsStore::Open(file, noWait));
    });
    ASSERT_FALSE(NoticeShown());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    auto hold = [&] { ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK); };
    auto release = [&] { sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr); };

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        hold();
        Manager::ApplicationManager::instance->SetGem(1000 + round);
        ShowMainAgain();  // the main screen saves the record
        EXPECT_TRUE(NoticeShown());
        EXPECT_EQ(NoticeText(), SaveNotice::kSaveFailedText);
        World().RunFrames(static_cast<int>(SaveNotice::kShowSeconds * kFramesPerSecond) + 2);
        EXPECT_FALSE(NoticeShown());
        ShowMainAgain();
        EXPECT_FALSE(NoticeShown()) << "the same failure is said once";
        Config::Stats::Load();  // a resume reloads the record from the store: it still holds the gems
        EXPECT_EQ(Config::Stats::Instance().gemCount, 1000 + round);

        release();
        Config::Stats::Save();
        EXPECT_FALSE(engine::Prefs::Store().SaveFailing());
        auto reopened = engine::PrefsStore::Open(file);
        EXPECT_NE(reopened->GetString(std::string(Config::Stats::kPrefsKey)).find(fmt::format("\"gemCount\":{}", 1000 + round)),
                  std::string::npos);
    }
    sqlite3_close(other);
}

// Where a commit lasts only once a copy of it is made (the browser's IndexedDB), a copy that
// fails is a save that fails: said on the main screen, and made again by the next save even when
// nothing changed since.
TEST_F(SaveNoticeTest, ACommitThatCannotBeMadeToLastIsSaidAndCopiedAgainAtTheNextSave) {
    struct Copies {
        int made = 0;
        bool refused = false, failing = false;
        int failures = 0;
    } copies;
    class CopyAfterCommit final : public engine::SavedHook {
    public:
        explicit CopyAfterCommit(Copies& c) : _c(c) {}
        void Committed(const std::filesystem::path&) override {
            ++_c.made;
            if (_c.refused && !_c.failing) ++_c.failures;
            _c.failing = _c.refused;
        }
        bool Durable() const override { return !_c.failing; }
        bool Failing() const override { return _c.failing; }
        int Failures() const override { return _c.failures; }

    private:
        Copies& _c;
    };
    struct Restore {
        ~Restore() { engine::SavedHook::Install(nullptr); }
    } restore;
    engine::SavedHook::Install(std::make_unique<CopyAfterCommit>(copies));
    const auto file = Dir() / "prefs.db";
    Start([file] { engine::Prefs::Use(engine::PrefsStore::Open(file)); });
    ASSERT_FALSE(NoticeShown());

    copies.refused = true;
    Manager::ApplicationManager::instance->SetGem(1234);
    ShowMainAgain();  // the main screen saves the record
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(NoticeText(), SaveNotice::kSaveFailedText);
    EXPECT_TRUE(engine::Prefs::Store().SaveFailing());

    copies.refused = false;
    const int before = copies.made;
    EXPECT_TRUE(engine::Prefs::Save()) << "nothing new to commit, and the copy is made again";
    EXPECT_EQ(copies.made, before + 1);
    EXPECT_FALSE(engine::Prefs::Store().SaveFailing());
    World().RunFrames(static_cast<int>(SaveNotice::kShowSeconds * kFramesPerSecond) + 2);
    ShowMainAgain();
    EXPECT_FALSE(NoticeShown()) << "the failure was said once, and saving works again";
    EXPECT_TRUE(engine::Prefs::Save());
    EXPECT_EQ(copies.made, before + 1) << "a lasting commit with nothing new is not copied again";
}

// The level folder cannot be listed (here a link that points at itself; descriptors running out
// fail the same way): that is no "Coming soon". The play control hides, the notice says so, and the
// level comes as soon as its files can be read again.
TEST_F(SaveNoticeTest, ALevelThatCannotBeReadIsSaidAndTriedAgainNeverComingSoon) {
    namespace fs = std::filesystem;
    const auto defaults = engine::Resources::DefaultRoots();
    const fs::path content = Dir() / "content";
    fs::copy(defaults.at(0), content, fs::copy_options::recursive);
    const fs::path levels = content / "Levels_0";
    fs::rename(levels, Dir() / "levels-aside");
    fs::create_directory_symlink("Levels_0", levels);  // a loop: listing it fails
    roots = {content, defaults.at(1)};
    Start(true);

    EXPECT_FALSE(Shown("Canvas/Main/ComingSoon"));
    EXPECT_FALSE(Shown("Canvas/Main/Play"));
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(NoticeText(), SaveNotice::kLevelUnreadText);

    fs::remove(levels);
    fs::rename(Dir() / "levels-aside", levels);
    World().RunFrames(static_cast<int>(Manager::GameManager::kLevelRetrySeconds * kFramesPerSecond) + 2);
    EXPECT_TRUE(Shown("Canvas/Main/Play"));
    EXPECT_FALSE(Shown("Canvas/Main/ComingSoon"));
    EXPECT_EQ(Manager::GameManager::instance->LevelLoadFailures(), 1) << "read at the first retry";
}

}  // namespace
