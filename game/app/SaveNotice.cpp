#include "game/app/SaveNotice.h"

#include "game/app/ViewManager.h"
#include "game/meta/PanelBinding.h"

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"

namespace Manager {
namespace {

bool Showing(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o != nullptr && o->ActiveInHierarchy();
}

}  // namespace

SaveNotice& SaveNotice::Create(engine::Transform& parent) {
    engine::GameObject& root = PanelBinding::Instantiate(kDocument, parent);
    auto& notice = root.AddComponent<SaveNotice>();
    const PanelBinding find(kDocument, root);
    notice.panel = engine::Ref<engine::GameObject>(find.Object("Panel"));
    notice.message = find.Get<engine::Text>("Panel/Message");
    return notice;
}

void SaveNotice::OnCloned(const engine::CloneMap& map) {
    panel = map.Remap(panel);
    message = map.Remap(message);
}

// Runs only while the main screen (its parent) is active.
void SaveNotice::Update() {
    if (_shown || !engine::Prefs::IsOpen()) return;
    const engine::PrefsStore& store = engine::Prefs::Store();
    if (store.CanSave()) return;
    // Not under the splash or a moving curtain, where nobody reads it.
    if (const ViewManager* view = ViewManager::Instance;
        view && (Showing(view->splashObject) || view->CurrentTransition().IsActive()))
        return;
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
