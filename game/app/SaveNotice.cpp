/*
 * Tells the player, in a panel that hides itself, about trouble with the store or with loading a
 * level. Create() builds and binds the panel; Update() then compares the failure counts of the
 * store and of GameManager with those already told and passes one text to Show(). The told marks
 * for failures move only when nothing covers the screen, so a notice held back by the splash or a
 * curtain waits for a later frame.
 */
#include "game/app/SaveNotice.h"

#include "game/app/ViewManager.h"
#include "game/puzzle/GameManager.h"

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/WidgetFinder.h"

namespace Manager {
namespace {

bool Showing(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o != nullptr && o->ActiveInHierarchy();
}

// What opening the store found that the player should hear, or nothing.
std::string_view OpeningText(const engine::PrefsStore& store) {
    // The mode is asked first, so a store that cannot save outranks a repair: read-only and
    // restored together give the read-only text.
    switch (store.GetMode()) {
    case engine::PrefsStore::Mode::ReadOnly: return SaveNotice::kReadOnlyText;
    case engine::PrefsStore::Mode::MemoryOnly: return SaveNotice::kMemoryOnlyText;
    default: break;
    }
    switch (store.GetRecovery()) {
    case engine::PrefsStore::Recovery::Restored: return SaveNotice::kRestoredText;
    case engine::PrefsStore::Recovery::Fresh: return SaveNotice::kFreshText;
    case engine::PrefsStore::Recovery::None: break;
    }
    return {};
}

}  // namespace

SaveNotice& SaveNotice::Create(engine::Transform& parent) {
    engine::Scene& scene = *parent.gameObject().GetScene();
    engine::GameObject* root = nullptr;
    // Without the document a bare object still carries the component, so callers get a valid
    // reference; Show() and Hide() check their references before use.
    if (auto prefab = engine::Resources::Load<engine::GameObject>(kDocument)) {
        root = &scene.Instantiate(*prefab, &parent);
    } else {
        engine::Log::Error("{}: the notice's document cannot be loaded; the notice is empty", kDocument);
        root = &scene.CreateObject("SaveNotice", &parent);
    }
    auto& notice = root->AddComponent<SaveNotice>();
    const engine::WidgetFinder find(*root, std::string(kDocument));
    notice.panel = find.ObjectRef("Panel");
    notice.message = find.Ref<engine::Text>("Panel/Message");
    return notice;
}

void SaveNotice::OnCloned(const engine::CloneMap& map) {
    // Without remapping, the copy would go on driving the original's panel.
    panel = map.Remap(panel);
    message = map.Remap(message);
}

// Runs only while the main screen (its parent) is active.
void SaveNotice::Update() {
    if (!engine::Prefs::IsOpen()) return;
    const engine::PrefsStore& store = engine::Prefs::Store();
    const std::string_view opening = _openingTold ? std::string_view() : OpeningText(store);
    // Both conditions matter: with one failure told and a second counted, the notice is due only
    // while saving still fails.
    const bool newFailure = store.SaveFailing() && store.SaveFailureCount() > _failuresTold;
    const GameManager* game = GameManager::instance;
    const int levelFailures = game ? game->LevelLoadFailures() : 0;
    const bool newLevelFailure = levelFailures > _levelFailuresTold;
    if (opening.empty() && !newFailure && !newLevelFailure) {
        _openingTold = true;
        return;
    }
    // Not under the splash or a moving curtain, where nobody reads it.
    if (const ViewManager* view = ViewManager::Instance;
        view && (Showing(view->splashObject) || view->CurrentTransition().IsActive()))
        return;
    _openingTold = true;
    _failuresTold = store.SaveFailureCount();
    _levelFailuresTold = levelFailures;
    // One text at a time: an unread level comes before a failed save, and that before the opening
    // text.
    Show(newLevelFailure ? kLevelUnreadText : newFailure ? kSaveFailedText : opening);
}

void SaveNotice::Show(std::string_view shown) {
    _shown = true;
    if (engine::Text* text = message.Get()) text->text = std::string(shown);
    if (engine::GameObject* object = panel.Get()) object->SetActive(true);
    // Drops the timer of an earlier text. A second text 4 seconds after the first would otherwise
    // vanish after 2 seconds instead of its full 6.
    CancelInvoke();
    Invoke(&SaveNotice::Hide, kShowSeconds);
}

void SaveNotice::Hide() {
    if (engine::GameObject* shown = panel.Get()) shown->SetActive(false);
}

}  // namespace Manager
