#pragma once
// The challenging-levels menu: a scrolling grid with one button per challenging level, showing
// which are open, done, or need a rewarded advert, scrolled to the player's place when shown.
// The statics let the application open a button without reaching the component.
//
// The component sits on an always-active holder so that it starts on the first frame and the grid
// exists before the menu is ever shown; `panel` beneath it is what is shown and hidden.

#include "game/puzzle/FacadiaLevel.h"

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Manager {

class ChallengingLevelsMenu final : public engine::ComponentOf<ChallengingLevelsMenu> {
public:
    /// The menu's document.
    static constexpr std::string_view kDocument = "UI/ChallengingLevelsMenu";
    /// One level button: its tick (child 0) and its number label (child 1).
    static constexpr std::string_view kButtonDocument = "UI/ChallengingLevelButton";
    static constexpr std::string_view kDefaultIconPicture = "Images/Challenging/LevelIcon";
    static constexpr std::string_view kRequireAdIconPicture = "Images/Challenging/LevelIconAd";
    static constexpr std::string_view challengingLevelsPath = "ChallengingLevels_0/";

    // Scene fields.
    /// What is shown and hidden (the holder with this component stays active).
    engine::Ref<engine::GameObject> panel;
    /// The grid's content, parent of the buttons.
    engine::Ref<engine::RectTransform> menuGridViewRect;
    std::shared_ptr<const engine::Sprite> defaultLevelIcon;
    std::shared_ptr<const engine::Sprite> requireAdLevelIcon;
    /// One level button.
    std::shared_ptr<const engine::GameObject> gridViewItem;
    /// The scrolling panel that frames the grid.
    engine::Ref<engine::RectTransform> scrollPanel;

    // Shared copies of the scene fields, and what the grid holds.
    static inline engine::Ref<engine::RectTransform> gridView;
    static inline std::shared_ptr<const engine::GameObject> gridViewItemPrefab;
    static inline std::shared_ptr<const engine::Sprite> requireAdIcon;
    static inline std::shared_ptr<const engine::Sprite> defaultIcon;
    static inline engine::Ref<engine::RectTransform> challengingMenuScrollPanel;
    /// The challenging levels' numbers, in load order.
    static inline std::vector<int> allChallengingLevels;
    /// The buttons, in level order (position k shows level k + 1).
    static inline std::vector<engine::Ref<engine::Button>> allChallengingLevelButtons;

    /// A copy of the menu's document under `parent`, with this component on its root, bound.
    static ChallengingLevelsMenu& Create(engine::Transform& parent);
    /// Finds the grid, the scroll panel, the button template and the two icons by path.
    void Bind();

    /// Copies the scene fields into the shared ones and builds the grid (once, when the component
    /// starts).
    void Start() override;
    /// Loads the challenging levels, builds one button each, and scrolls to the player's place.
    static void Init();
    /// Forgets the shared fields of this menu.
    void OnDestroy() override;
    /// Points the scene references at the copied tree.
    void OnCloned(const engine::CloneMap& map) override;

    /// Opens the button of level `num` (the new progress) and ticks level `num - 1`.
    static void EnableButton(int num);
    /// Shows the number label of the button at position `num`.
    static void EnableText(int num);
    /// Shows the tick of the button at position `num`.
    static void EnableTick(int num);
    /// Scrolls the grid to the button one above the player's progress (to the last button when
    /// progress is past it).
    static void MoveContentPanelToLastActiveLevel();

private:
    static void AddLevelButtonToGriView(const std::vector<int>& levels);
    static void AssignButtonSpriteAndVariablesValues(int number, const FacadiaEditor::Scripts::FacadiaLevel& level,
                                                     engine::GameObject& levelBtn);
};

}  // namespace Manager
