#include "Autoplay.h"

#include "ShellView.h"
#include "WallSolver.h"

#include "game/app/ViewManager.h"
#include "game/meta/OfflineGift.h"
#include "game/meta/RateUs.h"
#include "game/meta/RewardHandler.h"
#include "game/meta/WOFHandler.h"
#include "game/config/Stats.h"
#include "game/puzzle/GameManager.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

#include <fmt/format.h>

#include <chrono>

namespace facadia::app {
namespace {

using Manager::GameManager;
using Manager::GameState;
using Manager::ViewManager;

constexpr const char* kAdCard = "HouseAds/Card";
constexpr const char* kAdClose = "HouseAds/Card/Close";
// Relative to the rate prompt's own path, unlike the two full scene paths above.
constexpr const char* kRateClose = "Close";

using facadia::app::ShellView;

bool Shown(const engine::GameObject* object) { return ShellView::Shown(object); }

glm::vec2 Direction(char letter) {
    switch (letter) {
        case 'U': return {0, 1};
        case 'D': return {0, -1};
        case 'L': return {-1, 0};
        // Right is the default, so any letter other than U, D or L moves right.
        default: return {1, 0};
    }
}

}  // namespace

Autoplay::Autoplay(GameLoop& loop, std::FILE* out, WallShow* show) : _loop(loop), _out(out), _show(show) {}

void Autoplay::Print(const std::string& line) {
    std::fputs((line + "\n").c_str(), _out);
    // Flushed so that the line is visible before the next long stretch of play.
    std::fflush(_out);
    if (_show) _show->Interrupted();
}

// Presses the control if the player could: shown and interactable.
static bool PressIfUsable(GameLoop& loop, const engine::Button* control) {
    if (!control || !Shown(&control->gameObject()) || !control->IsInteractable()) return false;
    std::string covered;
    return loop.Press(control->gameObject().Path(), covered);
}

// An advert card is closed as soon as it lets the player (a rewarded one pays first).
void Autoplay::CloseAdvertCard() {
    engine::Scene& scene = _loop.World().GetScene();
    std::string ignored;
    if (Shown(scene.Find(kAdCard)) && Shown(scene.Find(kAdClose))) _loop.Press(kAdClose, ignored);
}

// What stands between the player and the game is dealt with as a player would: an advert card is
// closed, the offline gift is claimed
// and its gems printed once counted in, and the rate prompt is closed without rating, so no review
// page opens.
void Autoplay::DealWithInterruptions() {
    engine::Scene& scene = _loop.World().GetScene();
    std::string ignored;
    CloseAdvertCard();
    const Manager::OfflineGift* gift = Manager::OfflineGift::Instance;
    const Manager::RewardHandler* rewards = Manager::RewardHandler::Instance;
    if (gift && rewards && Shown(&gift->gameObject()) && !rewards->OfflineGiftCollected()) {
        if (!_giftFrom) _giftFrom = Config::Stats::Instance().gemCount;
        // Pressed until taken: the plain claim gives way to the video's as soon as one is ready.
        const engine::GameObject* claim = gift->offlineGiftClaimButton.Get();
        const engine::GameObject* video = gift->offlineGiftClaimButtonAd.Get();
        if (!PressIfUsable(_loop, claim ? claim->GetComponent<engine::Button>() : nullptr))
            PressIfUsable(_loop, video ? video->GetComponent<engine::Button>() : nullptr);
    }
    // The gems count in while the panel closes; printed once they are all in the balance.
    if (_giftFrom && rewards && rewards->OfflineGiftCollected() && !(gift && Shown(&gift->gameObject())) &&
        rewards->_reward <= 0) {
        const int balance = Config::Stats::Instance().gemCount;
        _gifts += balance - *_giftFrom;
        Print(fmt::format("offline gift: {} gems, balance {}", balance - *_giftFrom, balance));
        _giftFrom.reset();
    }
    if (const Manager::RateUs* prompt = Manager::RateUs::Instance; prompt && Shown(&prompt->gameObject())) {
        const std::string close = prompt->gameObject().Path() + "/" + kRateClose;
        if (Shown(scene.Find(close))) _loop.Press(close, ignored);
    }
}

bool Autoplay::WaitForMainScreen(std::string& why) {
    const bool up = _loop.RunUntil(
        [&] {
            DealWithInterruptions();
            return ShellView::MainViewShown(_loop.World());
        },
        120.0);
    if (!up) why = _loop.Ended() ? "the game ended" : "the main screen did not come up within 120 s of game time";
    return up;
}

bool Autoplay::StartLevel(std::string& why) {
    ViewManager* view = ViewManager::Instance;
    GameManager* gm = GameManager::instance;
    // The play control may still lie under the curtain for a moment: press until play starts.
    const bool started = _loop.RunUntil(
        [&] {
            if (gm->state != GameState::NotPlaying) return true;
            DealWithInterruptions();
            std::string covered;
            if (Shown(view->playBtn.Get())) _loop.Press(view->playBtn->Path(), covered);
            return gm->state != GameState::NotPlaying;
        },
        30.0);
    if (!started) why = "the play control did not start the level";
    return started;
}

bool Autoplay::PlayWalls(LevelResult& result, std::string& why) {
    GameManager* gm = GameManager::instance;
    const auto& level = gm->CurrentLevel();
    if (!level) {
        why = "no level is loaded";
        return false;
    }
    result.walls = static_cast<int>(level->sides.size());
    for (int k = 0; k < result.walls; ++k) {
        std::string unsolved;
        const std::optional<std::string> slides = WallSolver::Solve(level->sides[static_cast<std::size_t>(k)], unsolved);
        if (!slides) {
            why = fmt::format("wall {}: {}", k + 1, unsolved);
            return false;
        }
        const bool ready = _loop.RunUntil(
            [&] {
                DealWithInterruptions();
                result.gems = std::max(result.gems, gm->inLevelGainedGems);
                // An advert card over the wall would take the swipes.
                return gm->CurrentSideIndex() == k && gm->state == GameState::Playing && !gm->SpongeMoving() &&
                       !Shown(_loop.World().GetScene().Find(kAdCard));
            },
            60.0);
        if (!ready) {
            why = fmt::format("wall {} did not become playable", k + 1);
            return false;
        }
        for (char letter : *slides) {
            _loop.Swipe(Direction(letter));
            ++result.slides;
            const bool settled = _loop.RunUntil(
                [&] {
                    result.gems = std::max(result.gems, gm->inLevelGainedGems);
                    return !gm->SpongeMoving();
                },
                30.0);
            if (!settled || gm->state == GameState::NotPlaying) {
                why = fmt::format("wall {}: the slides stopped after {}", k + 1, result.slides);
                return false;
            }
        }
    }
    const bool won = _loop.RunUntil(
        [&] {
            DealWithInterruptions();
            if (gm->state != GameState::Win) result.gems = std::max(result.gems, gm->inLevelGainedGems);
            return gm->state == GameState::Win;
        },
        60.0);
    if (!won) why = "the level was not won after its last slide";
    return won;
}

bool Autoplay::TakeReward(LevelResult& result, std::string& why) {
    ViewManager* view = ViewManager::Instance;
    const int before = Config::Stats::Instance().gemCount;
    const int giftsBefore = _gifts;
    if (!_loop.RunUntil([&] { return Shown(view->winObject.Get() ? &view->winObject->gameObject() : nullptr); }, 60.0)) {
        why = "the win panel did not open";
        return false;
    }
    // The panel offers the plain claim, or the claim with the multiplier video (and later the
    // decline); an epic building brings the wheel instead, spun once and then left.
    // Each control is pressed once: a second press would start a second transition.
    bool spun = false, left = false, claimed = false;
    const bool back = _loop.RunUntil(
        [&] {
            DealWithInterruptions();
            if (ShellView::MainViewShown(_loop.World())) return true;
            const Manager::WOFHandler* wheel = view->wof.Get();
            if (wheel && Shown(&wheel->gameObject())) {
                // Once: the prize is in when the wheel offers its second spin for a video, and
                // that offer is declined. Without a video the wheel leaves by itself.
                if (!spun)
                    spun = PressIfUsable(_loop, wheel->spinBtn.Get());
                else if (!left && Shown(wheel->spinAgainBtn.Get() ? &wheel->spinAgainBtn->gameObject() : nullptr))
                    left = PressIfUsable(_loop, wheel->noThanks.Get());
            } else if (!claimed) {
                claimed = PressIfUsable(_loop, view->winClaimButton.Get()) || PressIfUsable(_loop, view->winAdButton.Get());
            }
            return ShellView::MainViewShown(_loop.World());
        },
        120.0);
    if (!back) {
        why = "the reward was not taken: the main screen did not come back";
        return false;
    }
    result.balance = Config::Stats::Instance().gemCount;
    result.reward = result.balance - before - (_gifts - giftsBefore);
    result.wheel = spun;
    return true;
}

ExitCode Autoplay::Run(int levels, std::string& why) {
    const auto wallStart = std::chrono::steady_clock::now();
    const engine::Ticks gameStart = _loop.World().Clock().now;
    Print(fmt::format("autoplay: from level {}, balance {}", Config::Stats::Instance().currentLevel,
                      Config::Stats::Instance().gemCount));
    int played = 0, slides = 0, gems = 0, rewards = 0;
    bool allPlayed = false;
    for (int i = 0; i < levels; ++i) {
        if (!WaitForMainScreen(why)) return _loop.Ended() ? ExitCode::Ok : ExitCode::Aborted;
        if (Shown(ViewManager::Instance->comingSoon.Get())) {
            allPlayed = true;
            break;
        }
        LevelResult result;
        result.level = GameManager::_currentLevelNum;
        if (!StartLevel(why) || !PlayWalls(result, why) || !TakeReward(result, why)) {
            why = fmt::format("level {}: {}", result.level, why);
            return _loop.Ended() ? ExitCode::Ok : ExitCode::Aborted;
        }
        Print(fmt::format("level {}: {} walls, {} slides, {} gems collected, reward {}{}, balance {}", result.level,
                          result.walls, result.slides, result.gems,
                          result.reward < 0 ? std::string("none") : std::to_string(result.reward),
                          result.wheel ? " (the wheel spun once)" : "", result.balance));
        ++played;
        slides += result.slides;
        gems += result.gems;
        rewards += std::max(0, result.reward);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double game = engine::TicksToSeconds(_loop.World().Clock().now - gameStart);
    const Config::Stats& stats = Config::Stats::Instance();
    Print(fmt::format("autoplay: {} levels, {} slides, {} gems collected, {} gems rewarded, {} gems of offline gifts, "
                      "balance {}; {}; {:.1f} s of game time in {:.2f} s",
                      played, slides, gems, rewards, _gifts, stats.gemCount,
                      allPlayed ? fmt::format("every level is played (level {} is not made yet)", stats.currentLevel)
                                : fmt::format("next level {}", stats.currentLevel),
                      game, wall));
    return ExitCode::Ok;
}

}  // namespace facadia::app
