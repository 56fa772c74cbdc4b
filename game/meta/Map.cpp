/*
 * Builds the scrolling map of normal levels: stretches of path carrying the level buttons, laid
 * over background tiles and strewn with trees and flowers. Start copies the bound widgets into
 * shared fields, hides the map and lets Init create the buttons; a delayed FitContentPanelSizes
 * then sizes the content, decorates it and scrolls to the player's place. Until that has run, the
 * map is hidden by transparency only, afterwards by switching its panel off. Position i in
 * allLvelsButtons belongs to name i in allNormalLevels, and both the pictures and the unlocking
 * depend on that pairing.
 */
#include "game/meta/Map.h"

#include "game/base/BackKeyPanel.h"
#include "game/base/Utility.h"
#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/meta/MapItems.h"
#include "game/meta/PanelDocument.h"
#include "game/puzzle/LevelLookup.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetFinder.h"
#include "engine/ui/WidgetTable.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Manager {

namespace {

using FacadiaEditor::Scripts::LevelLookup;

// A float from the shared generator, uniform over [min, max] with both bounds reachable.
float RandomRange(float min, float max) {
    // A float holds whole numbers exactly up to 2^24, so no draw is rounded on conversion. The + 1
    // lets the draw reach kSteps itself, where unit is 1 and the result is max.
    constexpr int kSteps = 1 << 24;
    const float unit = static_cast<float>(Utility::Random(0, kSteps + 1)) / static_cast<float>(kSteps);
    return min + (max - min) * unit;
}

// Logs a failed load once and returns null; the methods that make copies test for that and leave
// out what they cannot build.
std::shared_ptr<const engine::GameObject> Template(std::string_view path) {
    auto prefab = engine::Resources::Load<engine::GameObject>(path);
    if (!prefab) engine::Log::Error("{}: the template '{}' cannot be loaded", Map::kDocument, path);
    return prefab;
}

std::shared_ptr<const engine::Sprite> Picture(std::string_view path) {
    auto sprite = engine::Resources::Load<engine::Sprite>(path);
    if (!sprite) engine::Log::Error("{}: no picture at '{}'", Map::kDocument, path);
    return sprite;
}

engine::Button* ButtonAt(int index) {
    if (index < 0 || index >= static_cast<int>(Map::allLvelsButtons.size())) return nullptr;
    return Map::allLvelsButtons[static_cast<std::size_t>(index)].Get();
}

// Walks the tree depth first, each parent before its children and siblings in order. The order of
// buttons inside the path template therefore decides which level each one gets. The starting
// transform itself is not tested for a button.
void AppendButtons(engine::Transform& t) {
    for (int i = 0; i < t.ChildCount(); ++i) {
        engine::Transform& child = t.GetChild(i);
        if (engine::Button* button = child.gameObject().GetComponent<engine::Button>())
            Map::allLvelsButtons.emplace_back(*button);
        AppendButtons(child);
    }
}

// The document's widgets.
const engine::WidgetTable<Map> kWidgets{
    {"Panel", &Map::panel},
    {"Panel", &Map::panelGroup},
    {"Panel/Scroll", &Map::myScrollRect},
    {"Panel/Scroll/Viewport/Content", &Map::ScroolContentPanel},
    {"Panel/Scroll/Viewport/Content/Backgrounds", &Map::backgroundsVerticalLayoutGroup},
    {"Panel/Scroll/Viewport/Content/Paths", &Map::pathsVerticalLayoutGroup},
};

}  // namespace

Map& Map::Create(engine::Transform& parent) {
    engine::GameObject& root = PanelDocument::Instantiate(kDocument, parent);
    auto& map = root.AddComponent<Map>();
    map.Bind();
    return map;
}

void Map::Bind() {
    const engine::WidgetFinder find(gameObject(), std::string(kDocument));
    kWidgets.Bind(*this, find);
    find.OnClick("Panel/Close", [] { Map::Hide(); });
    // The back key closes the map while the main screen is up.
    if (engine::GameObject* shown = panel.Get())
        BackKeyPanel::Register(*shown, [](engine::GameObject&) { Map::Hide(); }, [](const engine::GameObject&) { return Map::IsShown(); });
    pathImagePrefab = Template(kPathDocument);
    backgroundImagePrefab = Template(kBackgroundDocument);
    treePrefab_1 = Template(kTree1Document);
    treePrefab_2 = Template(kTree2Document);
    flowerPrefab = Template(kFlowerDocument);
}

void Map::Start() {
    pathImage = pathImagePrefab;
    backgroundImage = backgroundImagePrefab;
    pathsVLG = pathsVerticalLayoutGroup;
    backgroundsVLG = backgroundsVerticalLayoutGroup;
    contentPanel = ScroolContentPanel;
    scrollRect = myScrollRect;
    mapPanel = panel;
    mapPanelGroup = panelGroup;
    // Must be false before Hide is called, so that Hide only makes the panel transparent. A panel
    // switched off here would not be laid out, and FitContentPanelSizes would have no sizes to
    // read.
    _fitted = false;
    Hide();
    Init();
    // Put off so that the new stretches can be laid out before their size is read.
    Invoke(&Map::FitContentPanelSizes, 1.0f);
}

// Leaves the shared fields alone when they name another map's content, as they do once a newer map
// has started. If contentPanel is already empty, the clearing goes ahead.
void Map::OnDestroy() {
    // The shared fields name this map's widgets: nothing of one game outlives it.
    if (contentPanel && contentPanel.Get() != ScroolContentPanel.Get()) return;
    pathImage = nullptr;
    backgroundImage = nullptr;
    pathsVLG = {};
    backgroundsVLG = {};
    contentPanel = {};
    scrollRect = {};
    mapPanel = {};
    mapPanelGroup = {};
    allNormalLevels.clear();
    normalLevelsPath.clear();
    allLvelsButtons.clear();
    _decorations = 0;
    _fitted = false;
}

void Map::OnCloned(const engine::CloneMap& map) {
    kWidgets.Remap(*this, map);
}

// The order matters: the names fix how many stretches are made, making the stretches fills
// allLvelsButtons, and only then can each button be given its level.
void Map::Init() {
    allLvelsButtons.clear();
    allNormalLevels = GetAllNormalLevels();
    SetScroolContentPanelSize(allNormalLevels);
    SetAllButtonsAttributes();
}

std::vector<std::string> Map::GetAllNormalLevels() {
    // The group is read once: a later change of group shows when the map is built again.
    normalLevelsPath = std::string(LevelLookup::Folder(false, Config::GlobalConfig::LevelGroup()));
    // Only the names: a level is read when it is played, not for its button.
    std::vector<std::string> names = engine::Resources::Names<engine::TextAsset>(normalLevelsPath);
    if (names.empty()) engine::Log::Error("{}: no level assets; the map is empty", normalLevelsPath);
    return names;
}

void Map::SetScroolContentPanelSize(const std::vector<std::string>& levels) {
    // The last levels that do not fill a stretch get no button.
    const int paths = static_cast<int>(levels.size()) / kLevelsPerPath;
    // Rounds down as well: stretches left over after the last full tile add no background of their
    // own.
    const int tiles = paths / kPathsPerTile;
    InstantiateBackgrounds(tiles);
    InstantiatePathImages(paths);
}

void Map::InstantiateBackgrounds(int count) {
    engine::VerticalLayoutGroup* group = backgroundsVLG.Get();
    if (!group || !backgroundImage) return;
    engine::Scene& scene = *group->gameObject().GetScene();
    for (int i = 0; i < count; ++i) scene.Instantiate(*backgroundImage, &group->transform());
}

void Map::InstantiatePathImages(int count) {
    engine::VerticalLayoutGroup* group = pathsVLG.Get();
    if (!group || !pathImage) return;
    engine::Scene& scene = *group->gameObject().GetScene();
    for (int i = 0; i < count; ++i) {
        engine::GameObject& stretch = scene.Instantiate(*pathImage, &group->transform());
        // Named by place, counted from the bottom, so each level button has a path of its own.
        stretch.name = "Path" + std::to_string(i);
        // Each new stretch goes on top, so the first levels end at the bottom of the map.
        stretch.transform().SetAsFirstSibling();
        // Collected as each stretch is made, so the list starts with the bottom stretch although
        // the siblings run the other way. After three stretches the children are Path2, Path1,
        // Path0, while the list begins with Path0's buttons.
        GetAllButtons(stretch);
    }
}

void Map::GetAllButtons(engine::GameObject& clonePathImage) { AppendButtons(clonePathImage.transform()); }

void Map::SetAllButtonsAttributes() {
    // With c at 5, positions 0 to 3 get the reached picture, position 4 the current one and the
    // rest the locked one; positions 0 to 4 take presses.
    const int c = Config::Stats::Instance().currentLevel;
    const auto reached = Picture(kButtonPicture);
    const auto current = Picture(kCurrentButtonPicture);
    const auto locked = Picture(kLockedButtonPicture);
    for (int i = 0; i < static_cast<int>(allLvelsButtons.size()); ++i) {
        engine::Button* button = ButtonAt(i);
        // A lost button is skipped without shifting the others, since i still counts its place.
        if (!button) continue;
        engine::Log::Debug("{}", i);
        // Not range-checked: it relies on the path template holding no more than kLevelsPerPath
        // buttons, so that there are never more buttons than names.
        const std::string& name = allNormalLevels[static_cast<std::size_t>(i)];
        // The number comes from the asset's name, not from i, and is 0 when the name yields none.
        // Whether the button is open is decided by position instead.
        const int level = LevelLookup::NumberOf(name).value_or(0);
        if (engine::Text* label = button->gameObject().GetComponentInChildren<engine::Text>(true))
            label->text = std::to_string(level);
        else
            engine::Log::Debug("map button {} has no text label", i);
        button->interactable = i <= c - 1;
        if (auto* picture = button->gameObject().GetComponent<engine::Image>())
            picture->sprite = i == c - 1 ? current : (i < c - 1 ? reached : locked);
        MapItems* item = button->gameObject().GetComponent<MapItems>();
        // The listener is added only together with a new MapItems, so running this again over the
        // same buttons does not make one press start the level twice.
        if (!item) {
            item = &button->gameObject().AddComponent<MapItems>();
            button->onClick.AddListener(*item, &MapItems::StartThisLevel);
        }
        item->levelId = level;
    }
}

void Map::FitContentPanelSizes() {
    engine::RectTransform* content = contentPanel.Get();
    engine::VerticalLayoutGroup* paths = pathsVLG.Get();
    if (!content || !paths) return;
    // Brings the paths' size up to date before it is copied to the content. The decorations are
    // spread over that size and the scroll depends on it, so both have to follow.
    engine::Canvas::ForceUpdateCanvases();
    if (auto* rect = paths->gameObject().GetComponent<engine::RectTransform>()) content->SetSizeDelta(rect->SizeDelta());
    InstantiateTreesAndFlowers();
    GoToLastActiveLevel();
    // Laid out and scrolled: a closed map can now wait switched off rather than drawn see-through.
    const bool open = IsShown();
    // Set before Hide is called again, because only a fitted map is switched off there. `open`
    // keeps a map that was already opened during the delay on screen.
    _fitted = true;
    if (!open) Hide();
}

void Map::InstantiateTreesAndFlowers() {
    engine::RectTransform* content = contentPanel.Get();
    if (!content) return;
    engine::Canvas::ForceUpdateCanvases();
    const engine::UiRect rect = content->Rect();
    const float w = rect.width;
    const float h = rect.height;
    // One and a half decorations per button. The fraction counts as one more pass: 20 buttons give
    // 30, while 5 buttons give 7.5 and so 8 passes, i from 0 to 7.
    const double count = 1.5 * static_cast<double>(allLvelsButtons.size());
    engine::Scene& scene = *content->gameObject().GetScene();
    for (int i = 0; i < count; ++i) {
        // Cutting off the fraction gives 0 and 1 a share of 1 / 2.1 each, about 48 percent, and
        // leaves 2 only the stretch from 2.0 to 2.1, about 5 percent. The second tree is therefore
        // rare.
        const int k = static_cast<int>(RandomRange(0.0f, 2.1f));
        const std::shared_ptr<const engine::GameObject>& prefab = k == 0 ? flowerPrefab : (k == 1 ? treePrefab_1 : treePrefab_2);
        // Spread around the content's local origin: a width of 800 gives x from -400 to 400. This
        // matches the visible area only while that origin is the content's centre.
        const float x = RandomRange(-w / 2.0f, w / 2.0f);
        const float y = RandomRange(-h / 2.0f, h / 2.0f);
        engine::Log::Debug("#{} Random X and Y :::{} and {}", i, x, y);
        engine::Log::Debug("content panel width ===   {}", w);
        // A template that failed to load uses up its pass, so the map gets fewer decorations and
        // not more of the other kinds.
        if (!prefab) continue;
        engine::GameObject& decoration = scene.Instantiate(*prefab, &content->transform());
        decoration.transform().SetLocalPosition({x, y, 0.0f});
        // Over the background tiles (the content's first child), under the path.
        decoration.transform().SetSiblingIndex(1);
        ++_decorations;
    }
}

void Map::GoToLastActiveLevel() {
    // Positions are read below, so the layout has to include the size that FitContentPanelSizes
    // has just set.
    engine::Canvas::ForceUpdateCanvases();
    // Past the last button (every level reached) the map shows the last one.
    const int c = std::min(Config::Stats::Instance().currentLevel, static_cast<int>(allLvelsButtons.size()) - 1);
    // currentLevel counts from 1 but is used here as a position from 0, so the target is the
    // button after the current one: level 5 aims at position 5, which is the sixth button. A map
    // without buttons gives -1, hence null.
    engine::Button* target = ButtonAt(c);
    engine::RectTransform* content = contentPanel.Get();
    engine::RectTransform* view = scrollRect.Get();
    if (!target || !content || !view) return;
    // Scrolling shifts both heights alike, so a - t does not depend on where the map stood. With a
    // = -300 and t = 500 the content goes to -800; scrolled by 50, the values are -250 and 550 and
    // the result is still -800.
    const float a = view->transform().InverseTransformPoint(content->transform().Position()).y;
    const float t = view->transform().InverseTransformPoint(target->transform().Position()).y;
    content->SetAnchoredPosition({content->AnchoredPosition().x, a - t});
}

// Here num is a level's place counted from 1: EnableButton(6) opens position 5 and gives position
// 4 the reached picture. Past the last button it returns without changing anything, so the last
// one keeps its current picture. For num 1 there is no previous button to repaint.
void Map::EnableButton(int num) {
    engine::Button* button = ButtonAt(num - 1);
    if (!button) return;
    button->interactable = true;
    if (auto* picture = button->gameObject().GetComponent<engine::Image>()) {
        picture->sprite = Picture(kCurrentButtonPicture);
        // The level before it is no longer the player's current one.
        if (engine::Button* previous = ButtonAt(num - 2))
            if (auto* before = previous->gameObject().GetComponent<engine::Image>()) before->sprite = Picture(kButtonPicture);
    }
}

namespace {

// The three settings change together, so that a map hidden by its group neither shows nor takes
// presses meant for what lies behind it.
void SetVisible(engine::CanvasGroup* group, bool visible) {
    if (!group) return;
    group->alpha = visible ? 1.0f : 0.0f;
    group->interactable = visible;
    group->blocksRaycasts = visible;
}

}  // namespace

// Undoes both ways of hiding, since Hide may have used either the group or the panel.
void Map::Show() {
    SetVisible(mapPanelGroup.Get(), true);
    if (engine::GameObject* p = mapPanel.Get()) p->SetActive(true);
}

void Map::Hide() {
    // Until the map is fitted the layout must keep working on it: hidden by its group only.
    if (engine::GameObject* p = mapPanel.Get(); p && _fitted) {
        p->SetActive(false);
        // The group is made visible again once the panel is off, so from then on the panel's
        // active state alone decides whether the map is seen.
        SetVisible(mapPanelGroup.Get(), true);
        return;
    }
    SetVisible(mapPanelGroup.Get(), false);
}

// The active flag is not enough: before fitting, a hidden map is still active with alpha 0, and
// the back key must not take it for open. A panel without a group is judged by its active state
// alone.
bool Map::IsShown() {
    const engine::GameObject* p = mapPanel.Get();
    const engine::CanvasGroup* group = mapPanelGroup.Get();
    return p && p->ActiveInHierarchy() && (!group || (group->alpha > 0.0f && group->blocksRaycasts));
}

}  // namespace Manager
