/*
 * Takes one hint from the tap to the arrow: a rewarded video is requested, then shown, and only a
 * rewarded answer that still fits the wait, the play and the wall reaches ShowHint, which chooses
 * between an arrow and a few words. _waiting and _waitSerial together name the wait that is live,
 * and both video callbacks test them before touching anything. Update runs beside this, hiding the
 * button during a wait and taking the arrow down once the play, wall or cell recorded with it no
 * longer matches.
 */
#include "game/puzzle/HintController.h"

#include "game/config/GlobalConfig.h"
#include "game/puzzle/BuildingSide.h"
#include "game/puzzle/Cell.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/PlayScreens.h"
#include "game/services/VextAd.h"
#include "game/services/VextAnalytics.h"

#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/quaternion.hpp>

namespace Manager {

namespace {

using RewardedEvents = VextAnalytics::Ad::Rewarded;

Config::Segment& Placement() { return Config::GlobalConfig::Advertisement().hint; }

void NoAdNotice() {
    if (PlayScreens* view = PlayScreens::Current()) view->ShowThereIsNoAdText();
}

// The arrow's turn about the wall's normal. The picture points right, and the quad lays the
// picture's right along its local -x, which a wall's columns count the other way (column 0 on the
// left seen from the front): unturned, the arrow would point left.
float Degrees(Building::Dir d) {
    // The picture's right lies along -x, so -90 degrees about +z brings it to +y for Up, and 180
    // brings it to +x for Right.
    switch (d) {
        case Building::Dir::Up: return -90.0f;
        case Building::Dir::Left: return 0.0f;
        case Building::Dir::Down: return 90.0f;
        case Building::Dir::Right: break;
    }
    return 180.0f;
}

// Just in front of the cell's face (the gem stands 0.3 out): the arrow is never hidden by it.
constexpr float kArrowDepth = -0.4f;

}  // namespace

void HintController::Awake() { Instance = this; }

// Clears Instance only when it still points here, so destroying an older controller does not wipe
// out a newer one whose Awake has already run.
void HintController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void HintController::OnCloned(const engine::CloneMap& map) {
    button = map.Remap(button);
    message = map.Remap(message);
    // The copy starts without an arrow: with the source's reference kept, the copy's HideArrow
    // would destroy the source's arrow.
    _arrow = {};
}

bool HintController::Offered() const {
    const GameManager* game = GameManager::instance;
    return game && GameManager::currentLevelIsChallenging && GameManager::challenginglevelIsRuning &&
           game->state == GameState::Playing;
}

void HintController::Update() {
    // The button is gone while a video is awaited and comes back by itself once _waiting falls.
    const bool offered = Offered() && !_waiting;
    if (engine::Button* control = button.Get())
        if (control->gameObject().ActiveSelf() != offered) control->gameObject().SetActive(offered);
    const GameManager* game = GameManager::instance;
    const Sponge* piece = game ? game->sponge.Get() : nullptr;
    // All three records are compared because a new play can have the sponge on the same wall index
    // and cell; the play serial tells the two apart.
    if (_shown && (!game || !piece || game->state != GameState::Playing || game->PlaySerial() != _shownPlay ||
                   game->CurrentSideIndex() != _shownWall || piece->currentPosition != _shownAt))
        HideArrow();
}

void HintController::ShowHintAd() {
    const GameManager* game = GameManager::instance;
    // Tested again here because the button follows the state only at the next Update, and a second
    // request during a wait must not start.
    if (!Offered() || _waiting || !game) return;
    if (PlayScreens* view = PlayScreens::Current()) view->ShowRewardedVideoLoadingPanel();
    VextAd::rewardedVideoRequestCancelled = false;
    _waiting = true;
    // Every wait gets its own number. Starting from 0, the first wait is 1, a cancel moves the
    // serial to 2 and a retry takes 3, so a late answer for wait 1 no longer matches.
    const int wait = ++_waitSerial;
    const int play = game->PlaySerial();
    const int wall = game->CurrentSideIndex();
    RewardedEvents::Requested(kPlacement);
    // The callbacks hold a Ref rather than this, since they may run after the controller is
    // destroyed; current() then gives null.
    const engine::Ref<HintController> self(*this);
    // Each answer checks that it still belongs to this wait, this play and this wall: a late
    // answer after a cancel, a retry or a turn shows nothing.
    auto current = [self, wait]() -> HintController* {
        HintController* hint = self.Get();
        return hint && hint->_waiting && hint->_waitSerial == wait ? hint : nullptr;
    };
    // _waiting stays true from here through the showing, because the second callback passes
    // current() only while the wait is live.
    VextAd::Rewarded::Request(Placement(), [current, play, wall](bool loaded) {
        HintController* hint = current();
        if (!hint) return;
        if (!loaded) {
            hint->_waiting = false;
            RewardedEvents::Failed(kPlacement);
            return NoAdNotice();
        }
        RewardedEvents::Showed(kPlacement);
        VextAd::Rewarded::Show(Placement(), [current, play, wall](bool rewarded) {
            HintController* shown = current();
            if (!shown) return;
            // Ends the wait before the remaining tests, so each way out below lets the button
            // return.
            shown->_waiting = false;
            if (!rewarded) return NoAdNotice();
            // Counted before the wall is compared: the video was rewarded even when its hint comes
            // too late to show.
            RewardedEvents::Succeeded(kPlacement);
            const GameManager* g = GameManager::instance;
            if (!g || g->PlaySerial() != play || g->CurrentSideIndex() != wall) {
                engine::Log::Info("[HintController] the hint's video answered after wall {} was over; no hint", wall);
                return;
            }
            shown->ShowHint();
        });
    });
}

// Raising the serial as well as dropping the flag keeps the old answer out even after a new wait
// has set _waiting again.
void HintController::CancelWait() {
    _waiting = false;
    ++_waitSerial;
}

void HintController::ShowHint() {
    GameManager* game = GameManager::instance;
    if (!game || game->state != GameState::Playing) return;
    const Building::SlideHint here = game->HintForCurrentWall();
    if (!here.known) {
        engine::Log::Info("[HintController] wall {} is beyond what the hint can work out", game->CurrentSideIndex());
        return Say(kUnknownText);
    }
    // Also guards the dereference of next at the end: a wall without a next slide never gets that
    // far.
    if (!here.finishable || !here.next) {
        engine::Log::Info("[HintController] no line paints wall {} from here", game->CurrentSideIndex());
        return Say(kNoLineText);
    }
    // Only a proven count can say the moves are too few; a line that is merely good says nothing.
    bool proven = false;
    // Counts the whole building, not just this wall. With 5 moves left, a proven 7 gives the
    // words, while an unproven 7 or a proven 5 still gives the arrow.
    const int needed = game->SlidesToFinishBuilding(&proven);
    if (GameManager::currentLevelIsChallenging && proven && needed > game->remainingMovements) {
        engine::Log::Info("[HintController] {} slides still needed, {} moves left", needed, game->remainingMovements);
        return Say(kTooFewMovesText);
    }
    ShowArrow(*here.next);
}

void HintController::ShowArrow(Building::Dir d) {
    // Cancels the earlier arrow's timer too, which would otherwise take the new arrow down early.
    HideArrow();
    GameManager* game = GameManager::instance;
    BuildingSide* wall = game ? game->CurrentSide() : nullptr;
    const Sponge* piece = game ? game->sponge.Get() : nullptr;
    engine::GameObject* container = wall ? wall->cellContainer.Get() : nullptr;
    if (!container || !piece) return;
    const glm::ivec2 at = piece->currentPosition;
    // Half a cell towards the slide, so the arrow leaves the sponge in its direction.
    const glm::vec3 cell = wall->CellAt(at.x, at.y).transform().LocalPosition();
    const glm::vec2 step = glm::vec2(Building::StepOf(d)) * 0.5f;
    // Made a child of the cell container, so the cell's local position applies directly and the
    // arrow turns with the wall.
    engine::GameObject& arrow = gameObject().GetScene()->CreateObject("HintArrow", &container->transform());
    arrow.transform().SetLocalPosition({cell.x + step.x, cell.y + step.y, cell.z + kArrowDepth});
    arrow.transform().SetLocalRotation(glm::angleAxis(glm::radians(Degrees(d)), glm::vec3(0.0f, 0.0f, 1.0f)));
    arrow.transform().SetLocalScale({0.9f, 0.9f, 1.0f});
    arrow.AddComponent<engine::MeshFilter>().mesh = engine::Primitives::Get(engine::PrimitiveType::Quad);
    auto material = std::make_shared<engine::Material>("HintArrow");
    // A missing picture is only logged; the quad still goes up, without a texture.
    if (auto picture = engine::Resources::Load<engine::Sprite>(kArrowPicture))
        material->SetMainTexture(picture->texture);
    else
        engine::Log::Error("HintController: no picture at '{}'", kArrowPicture);
    arrow.AddComponent<engine::MeshRenderer>().sharedMaterial = std::move(material);
    _arrow = engine::Ref<engine::GameObject>(arrow);
    // What Update compares against to decide when the arrow is out of date.
    _shown = d;
    _shownPlay = game->PlaySerial();
    _shownWall = game->CurrentSideIndex();
    _shownAt = at;
    _arrowTimer = Invoke(&HintController::HideArrow, kArrowSeconds);
}

// Shared by the timer, Update and ShowArrow, so it has to work with no arrow up. Resetting _shown
// also stops Update from calling it again on the next frame.
void HintController::HideArrow() {
    CancelInvoke(_arrowTimer);
    _arrowTimer = {};
    if (engine::GameObject* arrow = _arrow.Get(); arrow && !arrow->IsDestroying()) gameObject().GetScene()->Destroy(*arrow);
    _arrow = {};
    _shown.reset();
}

void HintController::Say(const char* words) {
    engine::Text* label = message.Get();
    if (!label) return;
    label->text = words;
    label->gameObject().SetActive(true);
    // Restarts the countdown: words replaced after 2 seconds stay until second 5, not second 3.
    CancelInvoke(_messageTimer);
    _messageTimer = Invoke(&HintController::HideMessage, kMessageSeconds);
}

void HintController::HideMessage() {
    _messageTimer = {};
    if (engine::Text* label = message.Get()) label->gameObject().SetActive(false);
}

std::optional<Building::Dir> HintController::ShownSlide() const { return _shown; }

// HideMessage leaves the text in the label, so whether the label is active decides if there are
// words to report.
std::string HintController::MessageShown() const {
    const engine::Text* label = message.Get();
    return label && label->gameObject().ActiveSelf() ? label->text : std::string();
}

}  // namespace Manager
