/*
 * Starts the level behind one challenging-menu button, at once or after a rewarded video. In the
 * second case two callbacks run in turn, one when the advert has loaded and one when it has ended,
 * and a failure in either shows the no-advert notice and leaves the level unstarted.
 */
#include "game/meta/ChallengingMenuItems.h"

#include "game/app/ApplicationManager.h"
#include "game/app/ViewManager.h"
#include "game/config/GlobalConfig.h"
#include "game/puzzle/GameManager.h"
#include "game/services/VextAd.h"

#include "engine/core/Ref.h"
#include "engine/log/Log.h"

namespace Manager {

namespace {

void NoAdNotice() {
    if (ViewManager* view = ViewManager::Instance) view->ShowThereIsNoAdText();
}

}  // namespace

void ChallengingMenuItems::StartThisLevel() {
    if (!requireAd) return StartLevel();
    if (ViewManager* view = ViewManager::Instance) view->ShowRewardedVideoLoadingPanel();
    // The callbacks may run after this button is gone, so they capture a reference that is checked
    // on use instead of the bare this pointer.
    const engine::Ref<ChallengingMenuItems> self(*this);
    VextAd::Rewarded::Request(Config::GlobalConfig::Advertisement().getGemRewarded, [self](bool loaded) {
        if (!loaded) return NoAdNotice();
        VextAd::Rewarded::Show(Config::GlobalConfig::Advertisement().getGemRewarded, [self](bool rewarded) {
            if (!rewarded) return NoAdNotice();
            // The menu may have been torn down while the video played: nothing to start then.
            if (ChallengingMenuItems* item = self.Get()) item->StartLevel();
        });
    });
}

void ChallengingMenuItems::StartLevel() {
    // The level is chosen before play is requested. The true flag marks it as challenging, where
    // the map's buttons pass false.
    if (GameManager* game = GameManager::instance) game->Init(levelId, true);
    engine::Log::Info("{}", levelId);
    if (ApplicationManager* app = ApplicationManager::instance) app->StartLevelRequest();
    if (ViewManager* view = ViewManager::Instance) view->HideChallengingLevelsMenu();
}

}  // namespace Manager
