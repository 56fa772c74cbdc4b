// The authored scene, built headless over the shipped content and the generated art, names no
// picture, clip, model, document or widget that does not resolve, and every shipped level loads
// into it without one.

#include "PuzzleFixture.h"

#include "game/meta/ChallengingLevelsMenu.h"
#include "game/meta/Map.h"

#include "engine/log/Log.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

namespace facadia::test {
namespace {

// Errors of the resource loader: "Resources: no ...", "Resources: bad ...", "Resources: refused ...".
std::vector<std::string> ResourceErrors(const engine::LogCapture& log) {
    std::vector<std::string> errors;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error && line.text.rfind("Resources:", 0) == 0) errors.push_back(line.text);
    return errors;
}

// Every error line, whoever wrote it (a document names itself: "UI/WinPanel: no widget at ...").
std::vector<std::string> Errors(const engine::LogCapture& log) {
    std::vector<std::string> errors;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    return errors;
}

const engine::GameObject* FindNamed(const engine::GameObject& root, const std::string& name) {
    if (root.name == name) return &root;
    for (int i = 0; i < root.transform().ChildCount(); ++i)
        if (const auto* found = FindNamed(root.transform().GetChild(i).gameObject(), name)) return found;
    return nullptr;
}

class SceneCompletenessTest : public PuzzleFixture {};

TEST_F(SceneCompletenessTest, EveryReferenceOfTheSceneResolves) {
    // The fixture has built the game already; build it again under a capture.
    game.reset();
    engine::LogCapture log;
    game = std::make_unique<Manager::Game>(Options());
    EXPECT_EQ(ResourceErrors(log), std::vector<std::string>{});
    EXPECT_EQ(Errors(log), std::vector<std::string>{});
    ASSERT_NE(Manager::ViewManager::Instance, nullptr);
    EXPECT_TRUE(Manager::ViewManager::Instance->rareBuildingSprite);
    EXPECT_TRUE(Manager::ViewManager::Instance->epicBuildingSprite);
}

TEST_F(SceneCompletenessTest, EveryInterfaceDocumentIsInTheSceneAndNoImageIsBlank) {
    const engine::GameObject* canvas = world->GetScene().Find("Canvas");
    ASSERT_TRUE(canvas);
    engine::LogCapture log;
    const auto documents = engine::Resources::LoadAllNamed<engine::GameObject>("UI");
    EXPECT_EQ(Errors(log), std::vector<std::string>{});
    EXPECT_GE(documents.size(), 17u);
    for (const auto& document : documents) {
        SCOPED_TRACE("UI/" + document.name);
        // The level button is the challenging menu's template, copied per level when the menu fills.
        if (document.asset == Manager::ChallengingLevelsMenu::gridViewItemPrefab) continue;
        // So are the map's path stretch, tile and decorations, copied per four levels and at random.
        using Manager::Map;
        if (document.asset == Map::pathImage || document.asset == Map::backgroundImage) continue;
        if (document.name == "MapTree1" || document.name == "MapTree2" || document.name == "MapFlower") continue;
        // The shop's slot is a part of the shop's document, included once for each slot.
        if (document.name == "SpongeSlot") {
            EXPECT_TRUE(FindNamed(*canvas, "Slot8")) << "no slot of the shop under the canvas";
            continue;
        }
        EXPECT_TRUE(FindNamed(*canvas, document.asset->name)) << "no copy of the document under the canvas";
    }

    // Every image shows a picture, except tints stretched over their parent (dimmed backdrops,
    // the input surface, a scroll view's window).
    for (const engine::Image* image : canvas->GetComponentsInChildren<engine::Image>(true)) {
        if (image->sprite) continue;
        const auto* rect = image->gameObject().GetComponent<engine::RectTransform>();
        ASSERT_TRUE(rect);
        EXPECT_TRUE(rect->AnchorMin() == glm::vec2(0.0f) && rect->AnchorMax() == glm::vec2(1.0f) &&
                    rect->SizeDelta() == glm::vec2(0.0f))
            << image->gameObject().name << " is a blank image";
    }

    // After start-up the main view is up and every panel waits closed.
    for (const char* shown : {"Canvas/TouchSurface", "Canvas/Main", "Canvas/Hud", "Canvas/Main/Play"})
        EXPECT_TRUE(world->GetScene().Find(shown)->ActiveInHierarchy()) << shown;
    for (const char* closed :
         {"Canvas/Main/ComingSoon", "Canvas/Hud/SkipSide", "Canvas/Hud/Tutorial", "Canvas/Win", "Canvas/ExtraMovements",
          "Canvas/YouLose", "Canvas/ChallengingLevelsMenu/Panel", "Canvas/SpongeMenu", "Canvas/OfflineGift", "Canvas/Settings",
          "Canvas/EscapeWarning", "Canvas/RateUs", "Canvas/RewardedVideoLoading", "Canvas/Splash"})
        EXPECT_FALSE(world->GetScene().Find(closed)->ActiveInHierarchy()) << closed;
    EXPECT_FALSE(Manager::Map::IsShown());
}

TEST_F(SceneCompletenessTest, AMissingWidgetOrPictureIsOneErrorLineNamingTheDocumentAndThePath) {
    struct Case {
        const char* label;
        const char* document;
        const char* line;
    };
    const Case cases[] = {
        {"widget", R"({"name": "YouLose", "children": [{"name": "Leave", "components": [{"type": "Button"}]}]})",
         "UI/YouLose: no widget at 'Retry'"},
        {"picture", R"({"name": "YouLose", "children": [
            {"name": "Retry", "components": [{"type": "Image", "sprite": "Images/Buttons/Retyr"}, {"type": "Button"}]},
            {"name": "Leave", "components": [{"type": "Image", "sprite": "Images/Buttons/Leave"}, {"type": "Button"}]}]})",
         "UI/YouLose: no picture at 'Images/Buttons/Retyr' (image on 'Retry')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        game.reset();
        std::filesystem::create_directories(levels.Path() / "UI");
        std::ofstream(levels.Path() / "UI/YouLose.prefab.json") << c.document;
        engine::LogCapture log;
        game = std::make_unique<Manager::Game>(Options());
        EXPECT_EQ(Errors(log), std::vector<std::string>{c.line});
        ASSERT_NE(Manager::ViewManager::Instance, nullptr);
        EXPECT_TRUE(Manager::ViewManager::Instance->youLosePanel) << "the rest of the panel is bound";
    }
}

TEST_F(SceneCompletenessTest, EveryShippedLevelLoadsWithItsModelsAndTheSelectedSkin) {
    engine::Resources::SetRoots(engine::Resources::DefaultRoots());  // the shipped content only
    engine::Resources::ClearCache();
    engine::LogCapture log;
    for (const auto& [challenging, count] : {std::pair{false, 300}, std::pair{true, 20}}) {
        for (int n = 1; n <= count; ++n) {
            gm->Init(n, challenging);
            world->Step();
        }
    }
    EXPECT_EQ(ResourceErrors(log), std::vector<std::string>{});
}

}  // namespace
}  // namespace facadia::test
