#pragma once
// The level map: a vertically scrolling screen with one button per normal level along a winding
// path, four levels to a stretch of path, over tiled meadow sprinkled with trees and flowers.
// Reached levels can be pressed to play them. Built once, when the component starts, then
// scrolled to the player's place a second later.
//
// The component sits on an always-active holder so that it starts on the first frame. `panel`
// beneath it stays active until the map is fitted a second later, so that the layout sizes and
// places the path (the scroll needs the buttons' places); meanwhile its canvas group hides it and
// lets presses through. From then on a closed map is simply switched off.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Manager {

class Map final : public engine::ComponentOf<Map> {
public:
    /// The map's document.
    static constexpr std::string_view kDocument = "UI/Map";
    /// Templates: one stretch of path (four level buttons), one background tile, the decorations.
    static constexpr std::string_view kPathDocument = "UI/MapPath";
    static constexpr std::string_view kBackgroundDocument = "UI/MapBackground";
    static constexpr std::string_view kTree1Document = "UI/MapTree1";
    static constexpr std::string_view kTree2Document = "UI/MapTree2";
    static constexpr std::string_view kFlowerDocument = "UI/MapFlower";
    /// Level button pictures: reached, the player's current level, not reached.
    static constexpr std::string_view kButtonPicture = "Images/Map/LevelButton";
    static constexpr std::string_view kCurrentButtonPicture = "Images/Map/LevelButtonCurrent";
    static constexpr std::string_view kLockedButtonPicture = "Images/Map/LevelButtonLocked";
    /// Levels per stretch of path, and stretches per background tile.
    static constexpr int kLevelsPerPath = 4;
    static constexpr int kPathsPerTile = 3;

    // Scene fields.
    std::shared_ptr<const engine::GameObject> pathImagePrefab;
    std::shared_ptr<const engine::GameObject> backgroundImagePrefab;
    engine::Ref<engine::VerticalLayoutGroup> pathsVerticalLayoutGroup;
    engine::Ref<engine::VerticalLayoutGroup> backgroundsVerticalLayoutGroup;
    /// The scrolled content; holds the decorations.
    engine::Ref<engine::RectTransform> ScroolContentPanel;
    /// The scroll view the content moves in.
    engine::Ref<engine::RectTransform> myScrollRect;
    std::shared_ptr<const engine::GameObject> treePrefab_1;
    std::shared_ptr<const engine::GameObject> treePrefab_2;
    std::shared_ptr<const engine::GameObject> flowerPrefab;
    /// What is shown and hidden (the holder with this component stays active).
    engine::Ref<engine::GameObject> panel;
    /// Hides the panel while the map is closed.
    engine::Ref<engine::CanvasGroup> panelGroup;

    // Shared copies of the scene fields, filled when the map starts, and what the map holds.
    static inline std::shared_ptr<const engine::GameObject> pathImage;
    static inline std::shared_ptr<const engine::GameObject> backgroundImage;
    static inline engine::Ref<engine::VerticalLayoutGroup> pathsVLG;
    static inline engine::Ref<engine::VerticalLayoutGroup> backgroundsVLG;
    static inline engine::Ref<engine::RectTransform> contentPanel;
    static inline engine::Ref<engine::RectTransform> scrollRect;
    static inline engine::Ref<engine::GameObject> mapPanel;
    static inline engine::Ref<engine::CanvasGroup> mapPanelGroup;
    /// The asset names ("0007") of the current normal-level folder, in load order.
    static inline std::vector<std::string> allNormalLevels;
    /// That folder: "Levels_0/" or "Levels_1/".
    static inline std::string normalLevelsPath;
    /// Every level button, from the bottom stretch upwards (button i stands for asset i).
    static inline std::vector<engine::Ref<engine::Button>> allLvelsButtons;

    /// A copy of the map's document under `parent`, with this component on its holder, bound.
    static Map& Create(engine::Transform& parent);
    /// Finds the layout groups, the content, the scroll view, the templates and the close control.
    void Bind();

    /// Copies the scene fields into the shared ones, builds the map, and fits it a second later.
    void Start() override;
    /// Forgets the shared fields of this map.
    void OnDestroy() override;
    /// Points the scene references at the copied tree.
    void OnCloned(const engine::CloneMap& map) override;

    /// Loads the level list, builds backgrounds, paths and buttons, and sets every button up.
    static void Init();
    /// Every level asset name of the current normal-level folder.
    static std::vector<std::string> GetAllNormalLevels();
    /// Creates the stretches of path (one per four levels) and the tiles (one per three stretches).
    static void SetScroolContentPanelSize(const std::vector<std::string>& levels);
    /// Stacks `count` background tiles.
    static void InstantiateBackgrounds(int count);
    /// Stacks `count` stretches of path, each above the earlier ones, and collects their buttons.
    static void InstantiatePathImages(int count);
    /// Appends the buttons inside one stretch, in hierarchy order.
    static void GetAllButtons(engine::GameObject& clonePathImage);
    /// Label, lock state, picture and level of every button from the saved progress.
    static void SetAllButtonsAttributes();
    /// Sizes the content to the path, scatters the decorations and scrolls to the player.
    void FitContentPanelSizes();
    /// Scatters one and a half decorations per button over the content.
    void InstantiateTreesAndFlowers();
    /// Scrolls so that the button after the player's level comes to the middle of the view; no
    /// scroll when the player is past the last button.
    static void GoToLastActiveLevel();
    /// Makes the button of level `num` pressable.
    static void EnableButton(int num);

    /// Shows the map screen.
    static void Show();
    /// Hides the map screen.
    static void Hide();
    /// The map screen is open.
    static bool IsShown();
    /// The decorations placed so far.
    static int DecorationCount() { return _decorations; }

private:
    static inline int _decorations = 0;
    static inline bool _fitted = false;
};

}  // namespace Manager
