/*
 * Shows a timed warning when the open preference store cannot save. Create builds the notice from
 * its document and binds the two widgets; Update then waits each frame for a store that cannot
 * save and an unobstructed screen, shows the panel, and schedules Hide.
 */
#include "game/app/SaveNotice.h"

#include "game/app/ViewManager.h"

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/WidgetFinder.h"

namespace Manager {
namespace {

// A reference whose object is gone counts as not showing.
bool Showing(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o != nullptr && o->ActiveInHierarchy();
}

}  // namespace

SaveNotice& SaveNotice::Create(engine::Transform& parent) {
    engine::Scene& scene = *parent.gameObject().GetScene();
    engine::GameObject* root = nullptr;
    if (auto prefab = engine::Resources::Load<engine::GameObject>(kDocument)) {
        root = &scene.Instantiate(*prefab, &parent);
    } else {
        engine::Log::Error("{}: the notice's document cannot be loaded; the notice is empty", kDocument);
        root = &scene.CreateObject("SaveNotice", &parent);
    }
    auto& notice = root->AddComponent<SaveNotice>();
    // With the empty fallback object these lookups find nothing, which is why Update and Hide test
    // both references before using them.
    const engine::WidgetFinder find(*root, std::string(kDocument));
    notice.panel = find.ObjectRef("Panel");
    notice.message = find.Ref<engine::Text>("Panel/Message");
    return notice;
}

// Without this, a copied notice would go on driving the original's panel and text.
void SaveNotice::OnCloned(const engine::CloneMap& map) {
    panel = map.Remap(panel);
    message = map.Remap(message);
}

// Runs only while the main screen (its parent) is active.
void SaveNotice::Update() {
    if (_shown || !engine::Prefs::IsOpen()) return;
    const engine::PrefsStore& store = engine::Prefs::Store();
    // A store able to save leaves _shown unset, so the check goes on and still catches a store
    // that loses that ability later.
    if (store.CanSave()) return;
    // Not under the splash or a moving curtain, where nobody reads it.
    if (const ViewManager* view = ViewManager::Instance;
        view && (Showing(view->splashObject) || view->CurrentTransition().IsActive()))
        return;
    // Set before the widgets are touched, so a notice with missing widgets also counts as shown
    // and is not tried again.
    _shown = true;
    if (engine::Text* text = message.Get())
        text->text = std::string(store.GetMode() == engine::PrefsStore::Mode::ReadOnly ? kReadOnlyText : kMemoryOnlyText);
    if (engine::GameObject* shown = panel.Get()) shown->SetActive(true);
    Invoke(&SaveNotice::Hide, kShowSeconds);
}

void SaveNotice::Hide() {
    if (engine::GameObject* shown = panel.Get()) shown->SetActive(false);
}

}  // namespace Manager
