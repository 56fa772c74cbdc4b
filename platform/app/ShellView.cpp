#include "ShellView.h"

#include "game/app/ViewManager.h"
#include "game/puzzle/GameManager.h"

#include "engine/drive/TestInput.h"

namespace facadia::app {

bool ShellView::MainViewShown(engine::World& world) {
    const Manager::GameManager* gm = Manager::GameManager::instance;
    const Manager::ViewManager* view = Manager::ViewManager::Instance;
    if (!gm || !view || gm->state != Manager::GameState::NotPlaying) return false;
    if (Shown(view->splashObject.Get())) return false;
    // The main screen prepares the level it offers; before that nothing is loaded (at start) or
    // the level just won still is (and the state is not NotPlaying).
    if (Shown(view->comingSoon.Get())) return !view->CurrentTransition().IsActive();
    // Up for the player once the curtain has slid off the screen (it is still parked, out of
    // sight) and a finger can press Play.
    const engine::GameObject* play = view->playBtn.Get();
    if (!gm->CurrentLevel().has_value() || !Shown(play)) return false;
    const engine::GameObject* curtain = view->transition.Get();
    if (curtain && view->CurrentTransition().IsActive() && engine::TestInput::Drawn(world, *curtain)) return false;
    return engine::TestInput::Reach(world, play->Path()).has_value();
}

}  // namespace facadia::app
