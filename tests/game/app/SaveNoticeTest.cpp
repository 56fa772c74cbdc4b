// The main screen tells the player, once per run, when progress cannot be saved.

#include "game/app/ApplicationManager.h"
#include "game/app/Game.h"
#include "game/app/SaveNotice.h"
#include "game/app/ViewManager.h"

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Text.h"
#include "engine/scene/World.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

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
        Manager::GameOptions options;
        options.dataDirectory = _dir.Path();
        options.inMemoryStore = true;
        options.seed = 5;
        options.quitOnSignals = false;
        options.configBaseAddress = "http://127.0.0.1:9/";  // refused: the splash ends at once
        options.houseAdSettings.fillRate = 0.0;
        if (!canSave) {
            options.steps.push_back({"UnsavableStore", std::string(Manager::Game::kPrefs), [this](Manager::Game&) {
                                         engine::PrefsStore::Options quick;
                                         quick.attempts = 1;
                                         engine::Prefs::Use(engine::PrefsStore::Open(_dir / "blocker" / "prefs.db", quick));
                                     }, nullptr});
        }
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
    bool NoticeShown() {
        const engine::GameObject* panel = World().GetScene().Find("Canvas/Main/SaveNotice/Panel");
        return panel != nullptr && panel->ActiveInHierarchy();
    }
    std::string NoticeText() {
        const engine::GameObject* text = World().GetScene().Find("Canvas/Main/SaveNotice/Panel/Message");
        return text && text->GetComponent<engine::Text>() ? text->GetComponent<engine::Text>()->text : "(none)";
    }

private:
    TempDir _dir;
    std::unique_ptr<Manager::Game> _game;
};

TEST_F(SaveNoticeTest, AStoreThatCannotSaveIsSaidOnceOnTheMainScreen) {
    Start(false);
    ASSERT_FALSE(engine::Prefs::Store().CanSave());
    ASSERT_TRUE(Manager::ViewManager::Instance->mainViewObject->gameObject().ActiveInHierarchy());
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(NoticeText(), SaveNotice::kMemoryOnlyText);

    World().RunFrames(static_cast<int>(SaveNotice::kShowSeconds * kFramesPerSecond) + 2);
    EXPECT_FALSE(NoticeShown()) << "it goes away by itself";

    // The main screen comes back later in the run: the player has been told already.
    Manager::ViewManager::Instance->HideMainObject();
    World().Step();
    Manager::ViewManager::Instance->ShowMainView();
    World().RunFrames(kFramesPerSecond);
    EXPECT_FALSE(NoticeShown());
}

TEST_F(SaveNoticeTest, AStoreThatSavesShowsNoNotice) {
    Start(true);
    World().RunFrames(kFramesPerSecond);
    EXPECT_TRUE(Manager::ViewManager::Instance->mainViewObject->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(NoticeShown());
    EXPECT_NE(World().GetScene().Find("Canvas/Main/SaveNotice/Panel"), nullptr) << "the notice is in the scene";
}

}  // namespace
