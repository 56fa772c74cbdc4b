#include "game/meta/ChallengingLevelsMenu.h"

#include "game/app/ApplicationManager.h"
#include "game/config/Stats.h"
#include "game/meta/PanelDocument.h"

#include "engine/ui/WidgetFinder.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"

namespace Manager {

namespace {

using Buttons = std::vector<engine::Ref<engine::Button>>;

engine::Button* ButtonAt(int position) {
    const Buttons& buttons = ChallengingLevelsMenu::allChallengingLevelButtons;
    if (position < 0 || position >= static_cast<int>(buttons.size())) return nullptr;
    return buttons[static_cast<std::size_t>(position)].Get();
}

// Child 0 of a level button is its tick, child 1 carries its number.
void ShowChild(int position, int child) {
    engine::Button* button = ButtonAt(position);
    if (!button || button->transform().ChildCount() <= child) return;
    button->transform().GetChild(child).gameObject().SetActive(true);
}

}  // namespace

ChallengingLevelsMenu& ChallengingLevelsMenu::Create(engine::Transform& parent) {
    engine::GameObject& root = PanelDocument::Instantiate(kDocument, parent);
    auto& menu = root.AddComponent<ChallengingLevelsMenu>();
    menu.Bind();
    // Shared at once, so that the statics work whether or not the menu is shown on the first frame.
    menu.Start();
    return menu;
}

void ChallengingLevelsMenu::Bind() {
    const engine::WidgetFinder find(gameObject(), std::string(kDocument));
    scrollPanel = find.Ref<engine::RectTransform>("Scroll");
    menuGridViewRect = find.Ref<engine::RectTransform>("Scroll/Viewport/Grid");
    if (auto close = find.Ref<engine::Button>("Close"))
        close->onClick.AddListener([] {
            if (ApplicationManager* app = ApplicationManager::instance) app->CloseChallengingLevelsMenu();
        });
    gridViewItem = engine::Resources::Load<engine::GameObject>(kButtonDocument);
    if (!gridViewItem) engine::Log::Error("{}: the level button document cannot be loaded", kButtonDocument);
    defaultLevelIcon = engine::Resources::Load<engine::Sprite>(kDefaultIconPicture);
    requireAdLevelIcon = engine::Resources::Load<engine::Sprite>(kRequireAdIconPicture);
    if (!defaultLevelIcon) engine::Log::Error("{}: no picture at '{}'", kDocument, kDefaultIconPicture);
    if (!requireAdLevelIcon) engine::Log::Error("{}: no picture at '{}'", kDocument, kRequireAdIconPicture);
}

void ChallengingLevelsMenu::Start() {
    gridView = menuGridViewRect;
    gridViewItemPrefab = gridViewItem;
    requireAdIcon = requireAdLevelIcon;
    defaultIcon = defaultLevelIcon;
    challengingMenuScrollPanel = scrollPanel;
}

void ChallengingLevelsMenu::OnDestroy() {
    // The shared fields name this menu's widgets: nothing of one game outlives it.
    if (gridView.Get() != menuGridViewRect.Get() && gridView) return;
    gridView = {};
    gridViewItemPrefab = nullptr;
    requireAdIcon = nullptr;
    defaultIcon = nullptr;
    challengingMenuScrollPanel = {};
    allChallengingLevelButtons.clear();
}

void ChallengingLevelsMenu::OnCloned(const engine::CloneMap& map) {
    menuGridViewRect = map.Remap(menuGridViewRect);
    scrollPanel = map.Remap(scrollPanel);
}

void ChallengingLevelsMenu::EnableButton(int num) {
    if (engine::Button* open = ButtonAt(num - 1)) {
        open->interactable = true;
        EnableText(num - 1);
    }
    EnableTick(num - 2);
}

void ChallengingLevelsMenu::EnableText(int num) { ShowChild(num, 1); }

void ChallengingLevelsMenu::EnableTick(int num) { ShowChild(num, 0); }

void ChallengingLevelsMenu::MoveContentPanelToLastActiveLevel() {
    engine::Canvas::ForceUpdateCanvases();
    const int count = static_cast<int>(allChallengingLevelButtons.size());
    const int position = Config::Stats::Instance().currentChallengingLevel;
    engine::Log::Info("allChallengingLevelButtons.length    =====    {}", count);
    engine::Log::Info("lastActiveChallengingLevelIndex       ======      {}", position);
    engine::RectTransform* grid = gridView.Get();
    engine::RectTransform* panel = challengingMenuScrollPanel.Get();
    // Past the last button (the last level open or all done) the grid shows its last button.
    engine::Button* target = ButtonAt(std::min(position, count - 1));
    if (!grid || !panel || !target) return;
    const float x = grid->AnchoredPosition().x;
    const float offset = panel->transform().InverseTransformPoint(target->transform().Position()).y;
    grid->SetAnchoredPosition({x, -offset});
}

}  // namespace Manager
