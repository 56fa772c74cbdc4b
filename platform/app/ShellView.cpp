#include "ShellView.h"

#include "game/app/ViewManager.h"
#include "game/puzzle/GameManager.h"

namespace facadia::app {

bool ShellView::MainViewShown() {
    const Manager::GameManager* gm = Manager::GameManager::instance;
    const Manager::ViewManager* view = Manager::ViewManager::Instance;
    if (!gm || !view || gm->state != Manager::GameState::NotPlaying) return false;
    if (Shown(view->splashObject.Get())) return false;
    // The curtain still sliding away covers the screen: nothing can be pressed yet.
    if (view->CurrentTransition().IsActive()) return false;
    // The main screen prepares the level it offers; before that nothing is loaded (at start) or
    // the level just won still is (and the state is not NotPlaying).
    if (Shown(view->comingSoon.Get())) return true;
    return gm->CurrentLevel().has_value() && Shown(view->playBtn.Get());
}

}  // namespace facadia::app
