/*
 * Turns a press on a challenging-level button into a started level, at once or after a rewarded
 * video. The video is requested, then shown, and the level starts only if it ends with a reward;
 * failing at either step shows the no-advert text instead.
 */
#include "game/meta/ChallengingMenuItems.h"

#include "game/config/GlobalConfig.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/MetaShell.h"
#include "game/puzzle/GameManager.h"
#include "game/services/VextAd.h"

#include "engine/core/Ref.h"
#include "engine/log/Log.h"

namespace Manager {

namespace {

void NoAdNotice() {
    if (MetaScreens* view = MetaScreens::Current()) view->ShowThereIsNoAdText();
}

}  // namespace

void ChallengingMenuItems::StartThisLevel() {
    if (!requireAd) return StartLevel();
    if (MetaScreens* view = MetaScreens::Current()) view->ShowRewardedVideoLoadingPanel();
    // The callbacks carry a reference, not `this`, because they can run after the button is gone.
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
    // The game is given its level before the shell is asked to start it.
    if (GameManager* game = GameManager::instance) game->Init(levelId, true);
    engine::Log::Info("{}", levelId);
    if (MetaShell* app = MetaShell::Current()) app->StartLevelRequest();
    if (MetaScreens* view = MetaScreens::Current()) view->HideChallengingLevelsMenu();
}

}  // namespace Manager
