/*
 * Builds a scrolling grid with a button for each playable challenging level and keeps it in step
 * with the player's progress. Create makes the tree and Bind fills the instance fields; Start then
 * copies these into the shared statics, and Init builds the grid from them and scrolls it. The
 * static methods work on the shared fields alone, so progress can be shown without holding the
 * component. Which buttons are open or ticked is worked out from currentChallengingLevel when the
 * grid is built, and EnableButton updates it later. OnDestroy empties the shared fields again.
 */
#include "game/meta/ChallengingLevelsMenu.h"

#include "game/base/BackKeyPanel.h"
#include "game/config/Stats.h"
#include "game/meta/ChallengingMenuItems.h"
#include "game/meta/MetaShell.h"
#include "game/meta/PanelDocument.h"
#include "game/puzzle/LevelLookup.h"

#include "engine/ui/WidgetFinder.h"
#include "engine/ui/WidgetTable.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace Manager {

namespace {

using Buttons = std::vector<engine::Ref<engine::Button>>;

// A level not reached yet is drawn dimmed, so that a button that takes no press looks it.
constexpr glm::vec4 kLockedTint{0.55f, 0.55f, 0.55f, 1.0f};
constexpr glm::vec4 kOpenTint{1.0f, 1.0f, 1.0f, 1.0f};

// Sets the colour outright instead of multiplying it, so repeated calls do not darken a button
// further. A button with no Image on its own object is left as it is.
void Tint(engine::Button& button, bool reached) {
    if (auto* picture = button.gameObject().GetComponent<engine::Image>()) picture->color = reached ? kOpenTint : kLockedTint;
}

// Positions count from 0. The range is tested while the number is still signed, because -1 cast to
// size_t would become a huge index. The result is also null when the reference at that position no
// longer holds a button, so callers have to test it.
engine::Button* ButtonAt(int position) {
    const Buttons& buttons = ChallengingLevelsMenu::allChallengingLevelButtons;
    if (position < 0 || position >= static_cast<int>(buttons.size())) return nullptr;
    return buttons[static_cast<std::size_t>(position)].Get();
}

// Child 0 of a level button is its tick, child 1 carries its number.
void ShowChild(int position, int child) {
    // Quietly does nothing for a position without a button or a template with too few children:
    // child 1 needs a ChildCount of at least 2. EnableButton relies on this at both ends of the
    // grid.
    engine::Button* button = ButtonAt(position);
    if (!button || button->transform().ChildCount() <= child) return;
    button->transform().GetChild(child).gameObject().SetActive(true);
}

// The document's widgets.
const engine::WidgetTable<ChallengingLevelsMenu> kWidgets{
    {"Panel", &ChallengingLevelsMenu::panel},
    {"Panel/Scroll", &ChallengingLevelsMenu::scrollPanel},
    {"Panel/Scroll/Viewport/Grid", &ChallengingLevelsMenu::menuGridViewRect},
};

}  // namespace

// The component is added first because Bind searches below its gameObject(). Bind must be done
// before Start runs, since Start copies the fields that Bind fills.
ChallengingLevelsMenu& ChallengingLevelsMenu::Create(engine::Transform& parent) {
    engine::GameObject& root = PanelDocument::Instantiate(kDocument, parent);
    auto& menu = root.AddComponent<ChallengingLevelsMenu>();
    menu.Bind();
    return menu;
}

void ChallengingLevelsMenu::Bind() {
    const engine::WidgetFinder find(gameObject(), std::string(kDocument));
    kWidgets.Bind(*this, find);
    // The back key closes the menu while the main screen is up.
    if (engine::GameObject* shown = panel.Get()) BackKeyPanel::Register(*shown, [](engine::GameObject& p) { p.SetActive(false); });
    // The shell is looked up at the press, not captured here, so the listener holds no pointer
    // that could go stale.
    if (auto close = find.Ref<engine::Button>("Panel/Close"))
        close->onClick.AddListener([] {
            if (MetaShell* app = MetaShell::Current()) app->CloseChallengingLevelsMenu();
        });
    // Without this template AddLevelButtonToGriView gives up and the grid stays empty. A missing
    // icon is milder: the buttons are still built, with a null sprite.
    gridViewItem = engine::Resources::Load<engine::GameObject>(kButtonDocument);
    if (!gridViewItem) engine::Log::Error("{}: the level button document cannot be loaded", kButtonDocument);
    defaultLevelIcon = engine::Resources::Load<engine::Sprite>(kDefaultIconPicture);
    requireAdLevelIcon = engine::Resources::Load<engine::Sprite>(kRequireAdIconPicture);
    if (!defaultLevelIcon) engine::Log::Error("{}: no picture at '{}'", kDocument, kDefaultIconPicture);
    if (!requireAdLevelIcon) engine::Log::Error("{}: no picture at '{}'", kDocument, kRequireAdIconPicture);
}

// The copies must come before Init, which reads the shared fields and not the instance ones.
void ChallengingLevelsMenu::Start() {
    gridView = menuGridViewRect;
    gridViewItemPrefab = gridViewItem;
    requireAdIcon = requireAdLevelIcon;
    defaultIcon = defaultLevelIcon;
    challengingMenuScrollPanel = scrollPanel;
    Init();
}

void ChallengingLevelsMenu::Init() {
    using FacadiaEditor::Scripts::LevelLookup;
    // Built once; a second call starts over rather than doubling the grid.
    for (const auto& button : allChallengingLevelButtons)
        if (engine::Button* b = button.Get()) b->gameObject().GetScene()->Destroy(b->gameObject());
    // Cleared only after the loop above has destroyed the old buttons, because the loop finds them
    // through this list.
    allChallengingLevelButtons.clear();
    allChallengingLevels = LevelLookup::Numbers(true, 0);
    // The list is passed by reference, so inside the call `levels` is allChallengingLevels itself.
    AddLevelButtonToGriView(allChallengingLevels);
    MoveContentPanelToLastActiveLevel();
}

void ChallengingLevelsMenu::AddLevelButtonToGriView(const std::vector<int>& levels) {
    using FacadiaEditor::Scripts::LevelLookup;
    engine::RectTransform* grid = gridView.Get();
    if (!grid || !gridViewItemPrefab) {
        engine::Log::Error("ChallengingLevelsMenu: no grid or no button template; the menu stays empty");
        return;
    }
    engine::Scene& scene = *grid->gameObject().GetScene();
    // Gathers the numbers that really get a button, so that allChallengingLevels ends with the
    // same length and order as allChallengingLevelButtons.
    std::vector<int> kept;
    for (const int number : levels) {
        const LevelLookup::Result found = LevelLookup::Find(number, true, 0);
        if (!found.level) {
            engine::Log::Error("ChallengingLevelsMenu: '{}' cannot be played; it gets no button", found.path);
            continue;
        }
        engine::GameObject& levelBtn = scene.Instantiate(*gridViewItemPrefab, &grid->transform());
        levelBtn.name = LevelLookup::AssetName(number);
        engine::Button* button = levelBtn.GetComponent<engine::Button>();
        // A copy without a Button is destroyed again before it enters either list; otherwise a
        // dead tile would stay in the grid.
        if (!button) {
            engine::Log::Error("{}: the template has no button", kButtonDocument);
            scene.Destroy(levelBtn);
            continue;
        }
        auto& item = levelBtn.AddComponent<ChallengingMenuItems>();
        button->onClick.AddListener(item, &ChallengingMenuItems::StartThisLevel);
        allChallengingLevelButtons.emplace_back(*button);
        kept.push_back(number);
        AssignButtonSpriteAndVariablesValues(number, *found.level, levelBtn);
    }
    // Has to wait until the loop is over: Init passes this very vector as `levels`, and replacing
    // it earlier would pull the list from under the iteration.
    allChallengingLevels = std::move(kept);
}

// Expects levelBtn to carry a Button and a ChallengingMenuItems already, as the caller arranges;
// neither pointer is tested here.
void ChallengingLevelsMenu::AssignButtonSpriteAndVariablesValues(int number, const FacadiaEditor::Scripts::FacadiaLevel& level,
                                                                 engine::GameObject& levelBtn) {
    const int current = Config::Stats::Instance().currentChallengingLevel;
    auto* item = levelBtn.GetComponent<ChallengingMenuItems>();
    item->totalAllowedMovements = level.totalAllowedMovements;
    if (auto* picture = levelBtn.GetComponent<engine::Image>()) picture->sprite = level.requireAd ? requireAdIcon : defaultIcon;
    item->requireAd = level.requireAd;
    item->levelId = number;
    // With current at 5, level 4 is reached and completed (bright, number and tick), level 5 is
    // reached only (bright, number, no tick), and level 6 is neither (dimmed, no number, takes no
    // press).
    const bool reached = number <= current;
    const bool completed = number < current;
    levelBtn.GetComponent<engine::Button>()->interactable = reached;
    Tint(*levelBtn.GetComponent<engine::Button>(), reached);
    engine::Transform& t = levelBtn.transform();
    if (t.ChildCount() > 0) t.GetChild(0).gameObject().SetActive(completed);
    if (t.ChildCount() > 1) {
        engine::GameObject& label = t.GetChild(1).gameObject();
        // The number is written even for a locked level, whose label is then hidden, so EnableText
        // later only has to switch the label on.
        if (auto* text = label.GetComponentInChildren<engine::Text>(true)) text->text = std::to_string(number);
        label.SetActive(reached);
    }
}

// Clears only when the shared grid is this menu's own or already gone. If another menu has started
// since, gridView names that menu's grid, and clearing would wipe its buttons.
void ChallengingLevelsMenu::OnDestroy() {
    // The shared fields name this menu's widgets: nothing of one game outlives it.
    if (gridView.Get() != menuGridViewRect.Get() && gridView) return;
    gridView = {};
    allChallengingLevels.clear();
    gridViewItemPrefab = nullptr;
    requireAdIcon = nullptr;
    defaultIcon = nullptr;
    challengingMenuScrollPanel = {};
    allChallengingLevelButtons.clear();
}

void ChallengingLevelsMenu::OnCloned(const engine::CloneMap& map) {
    kWidgets.Remap(*this, map);
}

// Here num is a level number counted from 1, while ButtonAt and EnableTick take positions from 0.
// EnableButton(5) opens position 4 and ticks position 3, which is level 4.
void ChallengingLevelsMenu::EnableButton(int num) {
    if (engine::Button* open = ButtonAt(num - 1)) {
        open->interactable = true;
        Tint(*open, true);
        EnableText(num - 1);
    }
    // Outside the if on purpose: when num is one past the last level there is no button to open,
    // but the last level still gets its tick. For num 1 the position is -1 and nothing happens.
    EnableTick(num - 2);
}

void ChallengingLevelsMenu::EnableText(int num) { ShowChild(num, 1); }

void ChallengingLevelsMenu::EnableTick(int num) { ShowChild(num, 0); }

void ChallengingLevelsMenu::MoveContentPanelToLastActiveLevel() {
    // The layout must be settled before positions are read below; freshly created buttons may not
    // have been placed yet.
    engine::Canvas::ForceUpdateCanvases();
    // Kept signed so that an empty grid gives count - 1 = -1, for which ButtonAt returns null and
    // the method leaves early.
    const int count = static_cast<int>(allChallengingLevelButtons.size());
    const int position = Config::Stats::Instance().currentChallengingLevel;
    engine::Log::Info("allChallengingLevelButtons.length    =====    {}", count);
    engine::Log::Info("lastActiveChallengingLevelIndex       ======      {}", position);
    engine::RectTransform* grid = gridView.Get();
    engine::RectTransform* panel = challengingMenuScrollPanel.Get();
    // Past the last button (the last level open or all done) the grid shows its last button.
    engine::Button* target = ButtonAt(std::min(position, count - 1));
    if (!grid || !panel || !target) return;
    const glm::vec2 at = grid->AnchoredPosition();
    // The target's height in the panel's own space. If it is -150 while the grid stands at 200,
    // the grid moves to 350, which lifts the target by 150 to the origin; a second call then finds
    // 0 and moves nothing.
    const float offset = panel->transform().InverseTransformPoint(target->transform().Position()).y;
    // Moved by the target's distance from the panel's origin, so that it lands there whatever the
    // grid's scroll was (setting the position to -offset lands there only from a grid at 0, and
    // a second showing would throw the target back out of view).
    grid->SetAnchoredPosition({at.x, at.y - offset});
}

}  // namespace Manager
