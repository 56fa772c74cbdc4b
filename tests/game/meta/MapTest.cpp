// The level map: stretches, tiles, buttons and decorations from the level assets, lock states,
// labels, the scroll to the player's place, starting a level from it, and the map controls.

#include "game/meta/MetaFixture.h"

#include "game/meta/Map.h"
#include "game/meta/MapItems.h"
#include "game/puzzle/LevelLookup.h"

#include "engine/resources/Resources.h"

#include <filesystem>
#include <fstream>

namespace facadia::test {
namespace {

using Manager::Map;
namespace fs = std::filesystem;

// Checks the level map against the level assets it is built from and the progress it is built
// with. The fields levels, current and levelGroup are inputs to the build: BeforeBuild turns them
// into resource roots and a start-up step, so derived fixtures set them in their constructors, as
// a test body would be too late. The tests then read the map's static containers, where button i
// stands for level i + 1, and press its buttons to start levels.
class MapTest : public MetaFixture {
protected:
    void BeforeBuild() override {
        if (levels > 0) {
            // The game's resources with a normal-level folder of `levels` assets of their own.
            const fs::path mirrors = roots.Path();
            int k = 0;
            for (const fs::path& root : engine::Resources::DefaultRoots()) {
                const fs::path mirror = mirrors / ("root" + std::to_string(k++));
                fs::create_directories(mirror);
                // Links everything except the normal-level folder, so Levels_0 can be found only
                // in the folder made below, while other resources still resolve to the real ones.
                for (const auto& entry : fs::directory_iterator(root))
                    if (entry.path().filename() != "Levels_0") fs::create_directory_symlink(entry.path(), mirror / entry.path().filename());
                resourceRoots.push_back(mirror);
            }
            const fs::path own = mirrors / "levels" / "Levels_0";
            fs::create_directories(own);
            const fs::path shipped = engine::Resources::DefaultRoots().front() / "Levels_0";
            // Takes the first assets of the shipped folder under their own names, so the map sees
            // a normal numbered run that simply ends early.
            for (int n = 1; n <= levels; ++n) {
                const std::string name = FacadiaEditor::Scripts::LevelLookup::AssetName(n) + ".json";
                fs::copy_file(shipped / name, own / name);
            }
            resourceRoots.push_back(mirrors / "levels");
        }
        // The step is tied to the stats stage, so the map is built from this level and group. The
        // lambda runs later and reads the fields at that moment.
        extraSteps.push_back({"progress", std::string(Manager::Game::kStats),
                              [this](Manager::Game&) {
                                  Config::Stats::Instance().currentLevel = current;
                                  Config::Stats::Save();
                                  Config::GlobalConfig::SetLevelGroup(levelGroup);
                              }, nullptr});
    }
    static int Stretches() { return Map::pathsVLG->transform().ChildCount(); }
    static int Tiles() { return Map::backgroundsVLG->transform().ChildCount(); }
    static int Buttons() { return static_cast<int>(Map::allLvelsButtons.size()); }
    static engine::Button& Button(int i) { return *Map::allLvelsButtons[static_cast<std::size_t>(i)].Get(); }
    // Gives the button's place in the scroll view's own space, where y = 0 is the middle of the
    // view; the scroll tests rely on this.
    static glm::vec3 InView(const engine::Button& button) {
        return Map::scrollRect->transform().InverseTransformPoint(button.transform().Position());
    }

    TempDir roots;
    int levels = 0;  // 0: the shipped levels
    // The level the player has reached, counted from 1: at 3, buttons 0 to 2 are open.
    int current = 3;
    int levelGroup = 0;
};

// Expected results for a number of level assets. Only full groups count: 10 levels make 2
// stretches of 4, so 8 buttons and two levels without one; 2 stretches are too few for a tile, and
// 8 buttons bring 12 decorations.
struct Counts {
    int levels, stretches, tiles, buttons, decorations;
};

class MapCountsTest : public MapTest, public ::testing::WithParamInterface<Counts> {
protected:
    MapCountsTest() {
        levels = GetParam().levels;
        current = 1;
    }
};

TEST_P(MapCountsTest, FourLevelsToAStretchThreeStretchesToATileAndOneAndAHalfDecorationsPerButton) {
    const Counts c = GetParam();
    // The list holds all the assets, including those left over after the last full stretch, so it
    // can be longer than the list of buttons.
    EXPECT_EQ(Map::allNormalLevels.size(), static_cast<std::size_t>(c.levels));
    EXPECT_EQ(Stretches(), c.stretches);
    EXPECT_EQ(Tiles(), c.tiles);
    EXPECT_EQ(Buttons(), c.buttons);
    // Buttons run from the bottom stretch upwards: the last button is drawn highest.
    EXPECT_GT(Button(c.buttons - 1).transform().Position().y, Button(0).transform().Position().y);
    EXPECT_EQ(Button(c.buttons - 1).gameObject().GetComponent<Manager::MapItems>()->levelId, c.buttons);
    // The decorations come a second after the map started (FinishFetch ran well past it).
    EXPECT_EQ(Map::DecorationCount(), c.decorations);
    // The two extra children are the tiles' parent, first, and the path's parent, last. Later
    // children are drawn over earlier ones, so decorations have to be inserted between them.
    EXPECT_EQ(Map::contentPanel->transform().ChildCount(), 2 + c.decorations);
    EXPECT_EQ(Map::contentPanel->transform().GetChild(0).gameObject().name, "Backgrounds");
    EXPECT_EQ(Map::contentPanel->transform().GetChild(1 + c.decorations).gameObject().name, "Paths")
        << "decorations lie over the tiles and under the path";
    // Each stretch adds 1920 to the height: 2 stretches give 3840 and 6 give 11520.
    EXPECT_NEAR(Map::contentPanel->SizeDelta().y, 1920.0f * static_cast<float>(c.stretches), 0.5f);
}

// 24 levels divide evenly into 6 stretches and 2 tiles. 5 levels leave one over and make a single
// stretch, the smallest map tried here.
INSTANTIATE_TEST_SUITE_P(Assets, MapCountsTest,
                         ::testing::Values(Counts{10, 2, 0, 8, 12}, Counts{24, 6, 2, 24, 36}, Counts{5, 1, 0, 4, 6}));

TEST_F(MapTest, AtLevelThreeTheFirstThreeButtonsArePressableAndTheMapScrollsToTheFourth) {
    ASSERT_EQ(Buttons(), 300) << "the shipped levels";
    EXPECT_EQ(Map::normalLevelsPath, "Levels_0/");
    for (int i = 0; i < Buttons(); ++i) EXPECT_EQ(Button(i).interactable, i <= 2) << "button " << i;
    const auto here = engine::Resources::Load<engine::Sprite>(Map::kCurrentButtonPicture);
    const auto locked = engine::Resources::Load<engine::Sprite>(Map::kLockedButtonPicture);
    EXPECT_EQ(Button(2).gameObject().GetComponent<engine::Image>()->sprite, here);
    EXPECT_EQ(Button(3).gameObject().GetComponent<engine::Image>()->sprite, locked);
    const engine::Text* label = Button(11).gameObject().GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "12") << "asset 0012";
    EXPECT_EQ(Button(11).gameObject().GetComponent<Manager::MapItems>()->levelId, 12);
    // The map centres the button after the reached level, index 3 for level 3, so the next goal is
    // in view although it is still locked.
    EXPECT_NEAR(InView(Button(3)).y, 0.0f, 0.5f) << "button 3 brought to the middle of the view";

    // The main screen's control opens the map; a reached level starts from it and closes it.
    ASSERT_TRUE(Press("Canvas/Main/Map"));
    ASSERT_TRUE(Map::IsShown());
    // The button is on screen but not interactable, so the map must stay open and the game state
    // unchanged.
    PressWidget(Button(3));
    EXPECT_TRUE(Map::IsShown()) << "a locked button starts nothing";
    EXPECT_EQ(gm->state, Manager::GameState::NotPlaying);
    ASSERT_TRUE(PressWidget(Button(2)));
    EXPECT_EQ(Manager::GameManager::_currentLevelNum, 3);
    EXPECT_FALSE(Manager::GameManager::currentLevelIsChallenging);
    EXPECT_EQ(app->state, Manager::State::Playing);
    EXPECT_FALSE(Map::IsShown());
}

TEST_F(MapTest, TheCloseControlClosesTheMap) {
    ASSERT_TRUE(Press("Canvas/Main/Map"));
    ASSERT_TRUE(Map::IsShown());
    ASSERT_TRUE(Press("Canvas/Map/Panel/Close"));
    EXPECT_FALSE(Map::IsShown());
}

TEST_F(MapTest, AFirstWinOpensTheNextButtonAtOnce) {
    gm->Init(3, false);
    app->LevelCompleted(10, false, 0);
    EXPECT_EQ(Config::Stats::Instance().currentLevel, 4);
    // No frame is run and the map is not built again after the win, so completing the level has to
    // update the buttons itself.
    EXPECT_TRUE(Button(3).interactable);
    EXPECT_FALSE(Button(4).interactable);
    EXPECT_EQ(Button(3).gameObject().GetComponent<engine::Image>()->sprite,
              engine::Resources::Load<engine::Sprite>(Map::kCurrentButtonPicture));
}

class MapPastTheEndTest : public MapTest {
protected:
    // One more than the 300 shipped levels, so there is no button for the reached level or for the
    // one after it.
    MapPastTheEndTest() { current = 301; }
};

TEST_F(MapPastTheEndTest, PastTheLastButtonEveryButtonIsOpenAndTheMapShowsTheLastOne) {
    ASSERT_EQ(Buttons(), 300);
    for (int i = 0; i < Buttons(); ++i) EXPECT_TRUE(Button(i).interactable) << "button " << i;
    EXPECT_NE(Map::contentPanel->AnchoredPosition(), glm::vec2(0.0f)) << "scrolled up the path";
    // With no later button to aim at, the scroll has to stop at index 299 and not reach past the
    // end of the list.
    const float t = Map::scrollRect->transform().InverseTransformPoint(Button(299).transform().Position()).y;
    EXPECT_NEAR(t, 0.0f, 1.0f) << "the last button is brought to the scroll view's middle";
}

class MapGroupTest : public MapTest {
protected:
    MapGroupTest() { levelGroup = 1; }
};

TEST_F(MapGroupTest, InLevelGroupOneTheMapListsTheOtherFolderAndKeepsItWhenTheGroupChanges) {
    EXPECT_EQ(Map::normalLevelsPath, "Levels_1/");
    EXPECT_EQ(Buttons(), 300);
    // Changes the group under a map that is already built. The folder was chosen during the build,
    // so its buttons go on matching the levels they were made from.
    Config::GlobalConfig::SetLevelGroup(0);
    Run(0.1);
    EXPECT_EQ(Map::normalLevelsPath, "Levels_1/") << "until the map is built again";
}

}  // namespace
}  // namespace facadia::test
