/*
 * Drives one building puzzle through its states: Init loads and builds a level as a still preview,
 * StartLevel puts wall 0 in play, and play ends in Win, Lose or the exit to the menu. During play
 * a swipe enters TryMove, the sponge slides, and paint comes back through PaintCell, where each
 * newly painted cell leads to CheckPaintCompletion. That either schedules NextSide, which turns
 * the building and makes the next wall playable, or asks for the winning advert. Adverts, tweens
 * and delayed calls answer later, so their callbacks hold a Ref to the controller, and several
 * also compare `_playSerial` and `state` before they act.
 */
#include "game/puzzle/GameManager.h"

#include "game/base/AudioManager.h"
#include "game/base/Utility.h"
#include "game/config/GlobalConfig.h"
#include "game/puzzle/LevelLookup.h"
#include "game/puzzle/LevelPar.h"
#include "game/puzzle/PlayScreens.h"
#include "game/puzzle/PlayShell.h"
#include "game/services/VextAd.h"
#include "game/services/VextAnalytics.h"

#include "engine/fx/TextMesh.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <string>

namespace Manager {

namespace {

using FacadiaEditor::Scripts::BuildingType;
using FacadiaEditor::Scripts::LevelLookup;
using FacadiaEditor::Scripts::LevelPars;

// The level texts of the game's resources; `unreadable` says when one could not be looked for or
// read (its absence then means nothing).
FacadiaEditor::Scripts::LevelLookup::TextSource LevelTexts(bool& unreadable) {
    // The lambda keeps a reference to the caller's flag, so the flag must outlive the returned
    // source. Init meets this by declaring it just before the lookup and reading it right after.
    return [&unreadable](const std::string& path) -> std::optional<std::string> {
        // The coming-soon sign is the expected answer past the last level: no error line for it.
        if (!engine::Resources::Exists<engine::TextAsset>(path)) {
            unreadable = engine::Resources::CouldNotLook(path);
            return std::nullopt;
        }
        auto asset = engine::Resources::Load<engine::TextAsset>(path);
        if (!asset) {
            unreadable = true;  // there, but not read: the loader has logged why
            return std::nullopt;
        }
        return asset->Text();
    };
}

void SetCounterText(engine::GameObject* counter, int value) {
    if (!counter) return;
    if (auto* text = counter->GetComponentInChildren<engine::TextMesh>(true)) text->text = std::to_string(value);
}

// Both parameters are taken by value, so the suspended coroutine owns its copies while it waits.
// The Ref is resolved after the wait, because the effect may have been destroyed in the meantime,
// for example together with its scene.
engine::Routine DestroyAfter(engine::Ref<engine::GameObject> object, float seconds) {
    co_await engine::WaitForSeconds{seconds};
    if (engine::GameObject* o = object.Get()) engine::Destroy(*o);
}

}  // namespace

void GameManager::Awake() {
    if (instance && instance != this) {
        engine::Log::Warning("GameManager: a controller is registered already; this one destroys itself");
        gameObject().GetScene()->Destroy(*this);
        return;
    }
    instance = this;
}

void GameManager::OnDestroy() {
    // A duplicate that destroyed itself in Awake also comes through here. Without the comparison
    // it would clear the pointer to the controller that is still registered.
    if (instance == this) instance = nullptr;
}

// Moves the copy's scene references over to the copied objects; without this the copy would go on
// steering the original's walls, sponge and camera. The templates and materials are shared
// pointers that are not remapped, so original and copy share them.
void GameManager::OnCloned(const engine::CloneMap& map) {
    movementsCounter = map.Remap(movementsCounter);
    cameraTransform = map.Remap(cameraTransform);
    sponge = map.Remap(sponge);
    building = map.Remap(building);
    for (auto& side : sides) side = map.Remap(side);
    roof = map.Remap(roof);
    dripple = map.Remap(dripple);
    wetPaint = map.Remap(wetPaint);
}

// --- loading ---------------------------------------------------------------------------------

void GameManager::RetryUnreadLevel() {
    // Init is what schedules a retry, so returning here ends the chain. If the read fails again,
    // Init stores the level once more and books the next attempt; once play has begun, the waiting
    // retry must not replace the level under the player.
    if (!_unreadLevel || state != GameState::NotPlaying) return;
    const auto [number, challenging] = *_unreadLevel;
    Init(number, challenging);
}

// The kind and number are stored before the lookup, so they name the level asked for even when it
// cannot be read. There are three outcomes: unreadable leaves the building and state as they were
// and books a retry, coming soon puts the old building at rest, and a found level rebuilds
// everything as a preview. In all three StartLevel is still needed before anything can be played.
void GameManager::Init(int lvlId, bool itsAChallengignLevel) {
    int levelGroup = 0;
    if (itsAChallengignLevel) {
        currentLevelIsChallenging = true;
        if (engine::GameObject* counter = movementsCounter.Get()) engine::Destroy(*counter);
        movementsCounter.Reset();
        if (PlayScreens* view = PlayScreens::Current()) view->UpdateLevelText(true);
    } else {
        levelGroup = Config::GlobalConfig::LevelGroup();
        currentLevelIsChallenging = false;
        // A normal level never shows a counter: one left over from a challenging level goes.
        if (engine::GameObject* counter = movementsCounter.Get()) engine::Destroy(*counter);
        movementsCounter.Reset();
    }
    _currentLevelNum = lvlId;
    // Any new request replaces a retry that is still waiting. Otherwise the old level could load
    // two seconds later over the one just chosen.
    CancelInvoke(_levelRetry);
    _unreadLevel.reset();
    bool unreadable = false;
    LevelLookup::Result found = LevelLookup::Find(lvlId, itsAChallengignLevel, levelGroup, LevelTexts(unreadable));
    // The flag counts only when no level was found. Without this test a passing read failure would
    // be taken for the end of the game's levels and show the coming-soon sign.
    if (!found.level && unreadable) {
        engine::Log::Error("GameManager: {} cannot be read just now; tried again in {} s", found.path, kLevelRetrySeconds);
        ++_levelLoadFailures;
        _unreadLevel = std::make_pair(lvlId, itsAChallengignLevel);
        if (PlayScreens* view = PlayScreens::Current()) view->ShowLevelUnavailable();
        _levelRetry = Invoke(&GameManager::RetryUnreadLevel, kLevelRetrySeconds);
        return;
    }
    if (found.ComingSoon()) {
        // Nothing further to play: the building last shown stays behind the sign as a still
        // preview, neither playing nor won, so that every screen after a last win sees the main
        // screen at rest.
        if (PlayScreens* view = PlayScreens::Current()) view->ShowComingSoon(true);
        CancelSideChange();
        buildingRotationIsActive = false;
        ResetCamera();
        ResetBuilding();
        // `_playSerial` is not advanced on this path. Late advert and turn callbacks are stopped
        // by their state test instead, since they require Playing or CameraMoving.
        state = GameState::NotPlaying;
        return;
    }
    if (PlayScreens* view = PlayScreens::Current()) view->ShowComingSoon(false);

    // A wall change still pending from the level shown before must not turn this one.
    CancelSideChange();
    // From here on, answers asked for during the previous play carry an old number and are
    // ignored, even if the same level is loaded again.
    ++_playSerial;
    _currentLevel = std::move(found.level);
    _currentBuildingType = _currentLevel->type;
    _par = LevelPars::Of(lvlId, itsAChallengignLevel, levelGroup);
    // The order matters: InitSides sets `_x`, `_y` and `_z`, which the roof and ResetCamera read,
    // and SetCameraArguments must refresh the multipliers before ResetCamera computes with them.
    InitSides();
    if (Building::Roof* r = roof.Get()) r->Init(_x, _y, _z, _currentLevel->roof);
    SetCameraArguments();
    ResetCamera();
    ResetBuilding();
    state = GameState::NotPlaying;

    const auto& colors = Config::GlobalConfig::GamePlay().availableColors;
    if (colors.empty()) {
        engine::Log::Error("GameManager: no building colours configured; the paint keeps its colour");
    } else {
        SetColors(colors[static_cast<std::size_t>(Utility::Random(0, static_cast<int>(colors.size())))].ToVec4());
    }
    // The comparison is strict: with a minimum of 5, level 5 still has no interstitials between
    // walls and level 6 is the first that does. Challenging levels are measured by their own
    // number in the same way.
    showInterstitialAd = lvlId > Config::GlobalConfig::Advertisement().interstitialMinLevel;
}

void GameManager::InitSides() {
    const auto& level = *_currentLevel;
    // All four walls are checked before the first is touched, so a missing one leaves the old
    // walls and measurements whole instead of half replaced.
    for (int k = 0; k < 4; ++k) {
        if (!sides[static_cast<std::size_t>(k)]) {
            engine::Log::Error("GameManager: wall {} is missing from the scene", k);
            return;
        }
    }
    // A query is built from the rules of its wall, so one kept from the level before would answer
    // for a layout that no longer exists.
    for (auto& query : _hintQueries.wall) query.reset();
    // The painted and unpainted counts are the walls' own, so rebuilding them resets both.
    sides[0]->Init(0, level.sides[0]);
    // Each wall's depth comes from the width of the wall before it, which therefore has to be
    // initialised first. Wall 0 depends on wall 1 and gets its depth after the loop. With widths
    // 6, 4, 6 and 4, walls 1, 2 and 3 get 6, 4 and 6, and wall 0 gets 4.
    for (std::size_t k = 1; k < 4; ++k) {
        sides[k]->Init(static_cast<int>(k), level.sides[k]);
        sides[k]->SetSideDepth(sides[k - 1]->sideX);
    }
    _x = sides[0]->sideX;
    _y = sides[0]->sideY;
    _z = sides[1]->sideX;
    sides[0]->SetSideDepth(_z);
}

// The distance grows with the wall's width and depth but does not drop below the minimum. With the
// header's defaults of 25 and 3, a wall of width 6 and depth 4 gives 22 and is raised to 25, while
// width 10 and depth 4 gives 34. `k` must be 0 to 3, as the array access does not check it.
float GameManager::PlayingDistance(int k) const {
    const BuildingSide* side = sides[static_cast<std::size_t>(k)].Get();
    if (!side) return cameraBuildingMinDistance;
    return std::max(cameraBuildingMinDistance,
                    cameraBuildingPlayingDistanceMultiplier * static_cast<float>(side->sideX) +
                        static_cast<float>(side->depth));
}

int GameManager::PaintedCells() const {
    int n = 0;
    for (const auto& side : sides)
        if (const BuildingSide* s = side.Get()) n += s->Rules().PaintedCount();
    return n;
}

int GameManager::TotalUnpaintedCells() const {
    int n = 0;
    for (const auto& side : sides)
        if (const BuildingSide* s = side.Get()) n += s->Rules().UnpaintedCount();
    return n;
}

// May be called at any time, also when nothing waits. The flag tells whether the handle still
// stands for a waiting call, because NextSide clears the flag as soon as it runs but leaves the
// handle as it is.
void GameManager::CancelSideChange() {
    if (_sideChangePending) CancelInvoke(_sideChange);
    _sideChangePending = false;
}

// Builds the query at the first request and keeps it, which a const method can do because
// `_hintQueries` is mutable. The controller owns the result, and the pointer is good until
// InitSides drops the queries at the next load. `k` must be 0 to 3.
const Building::SlideHintQuery* GameManager::HintQuery(int k) const {
    const BuildingSide* wall = sides[static_cast<std::size_t>(k)].Get();
    if (!wall) return nullptr;
    auto& query = _hintQueries.wall[static_cast<std::size_t>(k)];
    if (!query) query = std::make_unique<Building::SlideHintQuery>(wall->Rules());
    return query.get();
}

Building::SlideHint GameManager::HintForCurrentWall() const {
    const BuildingSide* wall = CurrentSide();
    const Sponge* piece = sponge.Get();
    if (!wall || !piece || !_currentLevel || state != GameState::Playing) {
        Building::SlideHint none;
        // `known` set to false means that there is no answer, which callers must keep apart from a
        // known position that cannot be finished. SpongeMoveEnded restarts a wall only for the
        // latter.
        none.known = false;
        return none;
    }
    // The stored query is given the sponge's cell and the wall's present rules on each call, so
    // the hint follows the paint although the query itself is reused.
    return HintQuery(_currentSide)->Next(piece->currentPosition, wall->Rules());
}

int GameManager::SlidesToFinishBuilding(bool* proven) const {
    // Written first, so that each early return of -1 also leaves `proven` false.
    if (proven) *proven = false;
    const Building::SlideHint here = HintForCurrentWall();
    if (!here.known || !here.finishable) return -1;
    int total = here.slidesLeft;
    bool allProven = here.shortest;
    // Later walls are untouched, so they are counted from their start cell. With 5 slides left on
    // wall 1 and 7 and 9 for walls 2 and 3, the total is 21. One wall without a solution makes the
    // whole answer -1, and one unproven part makes the whole sum unproven.
    for (int k = _currentSide + 1; k < 4; ++k) {
        bool wallProven = false;
        const int slides = HintQuery(k)->FromStart(&wallProven);
        if (slides < 0) return -1;
        total += slides;
        allProven = allProven && wallProven;
    }
    if (proven) *proven = allProven;
    return total;
}

BuildingSide* GameManager::CurrentSide() const {
    if (_currentSide < 0 || _currentSide > 3) return nullptr;
    return sides[static_cast<std::size_t>(_currentSide)].Get();
}

// --- play ------------------------------------------------------------------------------------

void GameManager::StartLevel() {
    if (!_currentLevel) {
        engine::Log::Error("GameManager: StartLevel without a loaded level");
        return;
    }
    if (currentLevelIsChallenging) challenginglevelIsRuning = true;
    if (PlayScreens* view = PlayScreens::Current()) {
        view->HideExtraMovementsPanel();
        view->HideYouLosePanel();
    }
    VextAnalytics::Levels::Start(0, _currentLevelNum);
    if (AudioManager* audio = AudioManager::Instance) audio->PlayNewSfx(AudioManager::LevelStart(), 1.0f, 1.0f);
    buildingRotationIsActive = false;
    CancelSideChange();
    // Advanced here as well as in Init, so that starting the same loaded level a second time also
    // outdates the answers of the earlier play.
    ++_playSerial;
    _slidesThisLevel = 0;
    _wallPaintedForPlayer = false;
    // Must be set before the next calls, since SetCurrentSidePlayable and the camera distance both
    // read it.
    _currentSide = 0;
    SetCurrentSidePlayable();
    if (engine::GameObject* camera = cameraTransform.Get())
        engine::Tween::MoveLocalZ(camera->transform(), -PlayingDistance(_currentSide), cameraStartLevelMovingDuration);
    state = GameState::Playing;
    if (_currentBuildingType != BuildingType::Normal)
        if (PlayScreens* view = PlayScreens::Current()) view->ShowBuildingType(_currentBuildingType);
    // Asked for at the start of the level so that the advert has the whole play to load before
    // CheckPaintCompletion wants to show it.
    if (showInterstitialAd)
        VextAd::Interstitial::Request(Config::GlobalConfig::Advertisement().levelFinishedInterstitial);
}

void GameManager::SetCurrentSidePlayable() {
    // Wall 0 is left out because no wall was finished before it. For the others, NextSide
    // requested this advert when the turn began.
    if (showInterstitialAd && _currentSide != 0) {
        const int side = _currentSide;
        VextAd::Interstitial::Show(Config::GlobalConfig::Advertisement().wallFinishedInterstitial, [side](bool) {
            VextAnalytics::Ad::Interstitial::Show("side_" + std::to_string(side));
        });
    }
    engine::Log::Info("[GameManager] Side {0} Initializing!", _currentSide);
    // Has to come before PaintCell below, which ignores paint in any other state; after a turn the
    // state is still CameraMoving.
    state = GameState::Playing;
    _spongeMoving = false;
    BuildingSide* wall = CurrentSide();
    Sponge* piece = sponge.Get();
    if (!wall || !piece) {
        engine::Log::Error("GameManager: no wall {} or no sponge in the scene", _currentSide);
        return;
    }
    // The sponge is placed before its `currentPosition` is read for the first paint, and before
    // the moves counter is attached to it.
    piece->Init(wall->sideX, wall->depth, wall->spongePosition);
    if (currentLevelIsChallenging) InstantiatetMovementsCounter();
    PaintCell(piece->currentPosition);
}

void GameManager::PaintCell(glm::ivec2 position) {
    if (state != GameState::Playing) return;
    BuildingSide* wall = CurrentSide();
    // Stopping at painted cells means that completion is checked only after new paint. A sponge
    // passing over a finished stretch therefore cannot ask for the winning advert again.
    if (!wall || wall->IsPainted(position)) return;
    wall->PaintCell(position);
    CheckPaintCompletion();
}

void GameManager::CheckPaintCompletion() {
    BuildingSide* wall = CurrentSide();
    if (!wall || !wall->Rules().Done()) return;
    // The level is won on the last wall, or earlier if no paintable cell is left anywhere. If
    // walls 2 and 3 have nothing to paint, finishing wall 1 wins at once.
    if (_currentSide == 3 || TotalUnpaintedCells() <= 0) {
        // Win is reached through this callback whatever its result says, so the call is made even
        // when `showInterstitialAd` is off. Skipping it would leave a finished level without its
        // win.
        VextAd::Interstitial::Show(Config::GlobalConfig::Advertisement().levelFinishedInterstitial,
                                   [self = engine::Ref<GameManager>(this), serial = _playSerial](bool) {
                                       VextAnalytics::Ad::Interstitial::Show("win");
                                       GameManager* gm = self.Get();
                                       // A level lost, left or reloaded while the advert ran is not won.
                                       if (gm && gm->_playSerial == serial && gm->state == GameState::Playing) gm->Win();
                                   });
        return;
    }
    // AddExtraMovements can bring a finished wall here a second time. Two waiting calls would turn
    // the building past a wall.
    if (_sideChangePending) return;
    engine::Log::Info("[GameManger] Side {0} paint completed!", _currentSide);
    // The state stays Playing during this half second, so it is the finished-wall test in TryMove
    // that refuses swipes until the turn begins.
    _sideChange = Invoke(&GameManager::NextSide, 0.5f);
    _sideChangePending = true;
}

void GameManager::NextSide() {
    _sideChangePending = false;
    if (showInterstitialAd) VextAd::Interstitial::Request(Config::GlobalConfig::Advertisement().wallFinishedInterstitial);
    // Switches off swipes and painting until SetCurrentSidePlayable sets Playing again at the end
    // of the turn.
    state = GameState::CameraMoving;
    if (AudioManager* audio = AudioManager::Instance) audio->PlayNewSfx(AudioManager::SideComplete(), 1.0f, 1.0f);
    if (Sponge* piece = sponge.Get()) piece->HideSponge();
    // Cannot go past 3, because CheckPaintCompletion sends a finished wall 3 to the win and does
    // not schedule this method.
    _currentSide += 1;
    if (engine::GameObject* camera = cameraTransform.Get())
        engine::Tween::MoveLocalZ(camera->transform(), -PlayingDistance(_currentSide), cameraStartLevelMovingDuration);
    engine::GameObject* root = building.Get();
    if (!root) {
        SetCurrentSidePlayable();
        return;
    }
    // The angle is absolute, not a step from the present one: walls 1, 2 and 3 face the camera at
    // -90, -180 and -270 degrees. This relies on ResetBuilding having put wall 0 at zero.
    engine::Tween::RotateLocal(root->transform(), glm::vec3(0.0f, static_cast<float>(_currentSide) * -90.0f, 0.0f),
                               buildingChangeSideDuration)
        .OnComplete([self = engine::Ref<GameManager>(this), serial = _playSerial] {
            // Play stopped during the turn (lost, left, reloaded): no wall becomes playable.
            GameManager* gm = self.Get();
            if (gm && gm->_playSerial == serial && gm->state == GameState::CameraMoving) gm->SetCurrentSidePlayable();
        });
}

void GameManager::GainTheGem(int x, int y) {
    engine::Log::Info("===================== GAIN THE GEM     ============================");
    SpawnGemGainParticle(x, y);
    inLevelGainedGems += 1;
    if (BuildingSide* wall = CurrentSide()) wall->TagTheGemAsGained(x, y);
}

void GameManager::SpawnGemGainParticle(int x, int y) {
    BuildingSide* wall = CurrentSide();
    if (!gainGemParticlePrefab || !wall) return;
    engine::GameObject& effect = gameObject().GetScene()->Instantiate(*gainGemParticlePrefab);
    effect.transform().SetPosition(wall->CellAt(x, y).transform().Position());
    effect.transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (auto* p = effect.GetComponent<engine::ParticleSystem>()) p->Play();
    DestroySpawnedParticle(effect, 2.5f);
}

void GameManager::DestroySpawnedParticle(engine::GameObject& spawnedParticle, float delayTime) {
    StartRoutine(DestroyAfter(engine::Ref<engine::GameObject>(spawnedParticle), delayTime));
}

bool GameManager::IsPlaying() const {
    const bool playing = state == GameState::Playing;
    engine::Log::Write(chattyLogLevel, playing ? "ISPLAYING :::::     true" : "ISPLAYING :::::     false");
    return playing;
}

void GameManager::SpongeMoveEnded() {
    _spongeMoving = false;
    // A slide can lead where the rest of the wall is out of reach for good. A challenging level
    // then runs out of moves and offers its retry; a normal level has no end but the win, so
    // the wall starts again rather than leave the player sliding forever.
    if (currentLevelIsChallenging || state != GameState::Playing) return;
    BuildingSide* wall = CurrentSide();
    if (!wall || wall->Rules().Done()) return;
    // Only a wall that could be finished from its start is started again.
    const Building::SlideHint here = HintForCurrentWall();
    // The tests run from left to right, so the question about the start is asked only at a known
    // dead end. An unknown answer changes nothing, as the wall may still be solvable.
    if (here.known && !here.finishable && HintQuery(_currentSide)->FromStart() >= 0) RestartCurrentWall();
}

// Takes back the paint cell by cell, then repeats the opening of the wall: sponge on its start
// cell, that cell painted. The state must already be Playing for this last step.
// `_slidesThisLevel` keeps its count, so slides of the abandoned attempt still count for the
// level.
void GameManager::RestartCurrentWall() {
    BuildingSide* wall = CurrentSide();
    Sponge* piece = sponge.Get();
    if (!wall || !piece) return;
    engine::Log::Info("[GameManager] wall {} can no longer be finished from here; it starts again", _currentSide);
    for (int y = 0; y < wall->sideY; ++y)
        for (int x = 0; x < wall->sideX; ++x)
            if (!wall->IsBlock(x, y)) wall->CellAt(x, y).Paint(false);
    piece->Init(wall->sideX, wall->depth, wall->spongePosition);
    PaintCell(piece->currentPosition);
}

int GameManager::SlideLength(Building::Dir dir) const {
    const BuildingSide* wall = CurrentSide();
    const Sponge* piece = sponge.Get();
    if (!wall || !piece) return 0;
    return wall->Rules().SlideLength(piece->currentPosition, dir);
}

void GameManager::TryMove(Building::Dir dir, void (Sponge::*move)(int)) {
    // A slide whose sequence was cut off (or never started) reports no end: the sponge must not
    // stay unable to move for the rest of the level.
    if (_spongeMoving)
        if (const Sponge* piece = sponge.Get(); !piece || !piece->CurrentSequence().IsActive()) _spongeMoving = false;
    if (_spongeMoving || !IsPlaying()) return;
    // A finished wall waits for its turn: a slide now could only spend a move, or open the
    // extra-moves offer while the next wall becomes playable beneath it.
    if (const BuildingSide* wall = CurrentSide(); wall && wall->Rules().Done()) return;
    if (PlayScreens* view = PlayScreens::Current()) view->ShowTutorial(false);
    // Measured before anything is charged, so a swipe against a block or edge costs no move and is
    // not counted as a slide.
    const int n = SlideLength(dir);
    if (n == 0) return;
    if (currentLevelIsChallenging) ReduceRemainingMovements();
    // The last move spent, play has stopped for the extra-moves offer: this slide is refused,
    // and a sponge that does not move must not report itself moving.
    if (state != GameState::Playing) return;
    ++_slidesThisLevel;
    // Set before the sponge is told to move, so that an end reported from within that call is not
    // overwritten and swipes are not left locked.
    _spongeMoving = true;
    if (Sponge* piece = sponge.Get()) (piece->*move)(n);
}

void GameManager::MoveSpongeUp() { TryMove(Building::Dir::Up, &Sponge::MoveUp); }
void GameManager::MoveSpongeDown() { TryMove(Building::Dir::Down, &Sponge::MoveDown); }
void GameManager::MoveSpongeRight() { TryMove(Building::Dir::Right, &Sponge::MoveRight); }

void GameManager::MoveSpongeLeft() {
    engine::Log::Info("########################    MoveSpongeLeft       ######################");
    TryMove(Building::Dir::Left, &Sponge::MoveLeft);
}

void GameManager::PaintCurrentWallByShowingAd() {
    if (PlayScreens* view = PlayScreens::Current()) view->ShowRewardedVideoLoadingPanel();
    auto& segment = Config::GlobalConfig::Advertisement().getGemRewarded;
    engine::Ref<GameManager> self(this);
    // The answer belongs to the wall in play now, not to whatever is current when it arrives.
    const int serial = _playSerial;
    // The serial alone would not do, because it changes with loads and starts but stays the same
    // when the building turns to the next wall.
    const int side = _currentSide;
    VextAd::SidePainterAd::Request(segment, [self, serial, side](bool ready) {
        if (!ready) {
            if (PlayScreens* view = PlayScreens::Current()) view->ShowThereIsNoAdText();
            return;
        }
        VextAd::SidePainterAd::Show(Config::GlobalConfig::Advertisement().getGemRewarded, [self, serial, side](bool watched) {
            if (!watched) {
                if (PlayScreens* view = PlayScreens::Current()) view->ShowThereIsNoAdText();
                return;
            }
            if (GameManager* gm = self.Get()) gm->PaintSideAfterAd(serial, side);
        });
    });
}

void GameManager::PaintSideAfterAd(int serial, int side) {
    // Painting sets Playing, so an answer for a wall that is over (turned away from, won, lost
    // or left) would wake a wall nobody is playing.
    if (serial != _playSerial || side != _currentSide || state != GameState::Playing) {
        engine::Log::Info("[GameManager] the skip-wall advert answered after wall {} was over; nothing is painted", side);
        return;
    }
    PaintCurrentSide();
}

void GameManager::PaintCurrentSide() {
    state = GameState::Playing;
    BuildingSide* wall = CurrentSide();
    if (!wall) return;
    // Tested before the loop, because afterwards the wall is done in any case. A wall the player
    // had already finished is not marked as painted for them.
    if (!wall->Rules().Done()) _wallPaintedForPlayer = true;
    const int width = wall->sideX;
    const int height = wall->sideY;
    // Goes through PaintCell so that the last open cell triggers the usual turn or win. The cells
    // after it are painted already and return at once, so completion is not reported twice. No
    // moves are charged.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!wall->IsBlock(x, y)) PaintCell({x, y});
}

// --- moves, win and lose ---------------------------------------------------------------------

void GameManager::InstantiatetMovementsCounter() {
    engine::GameObject* existing = movementsCounter.Get();
    // Whether a counter is alive decides the budget. On the first wall there is none, so the full
    // allowance is given; on later walls the remainder carries over, so 20 allowed and 8 used make
    // wall 1 start at 12. This is why Init and Lose both remove the counter.
    if (!existing && _currentLevel) remainingMovements = _currentLevel->totalAllowedMovements;
    if (existing) engine::Destroy(*existing);
    movementsCounter.Reset();
    Sponge* piece = sponge.Get();
    if (!movementsCounterPrefab || !piece) {
        engine::Log::Error("GameManager: no moves-counter template or sponge in the scene");
        return;
    }
    // Attached to the sponge's trail if it has one, otherwise to the sponge itself, so that the
    // number travels with the slide.
    auto* trail = piece->gameObject().GetComponentInChildren<engine::TrailRenderer>(true);
    engine::Transform* parent = trail ? &trail->transform() : &piece->transform();
    engine::GameObject& counter = gameObject().GetScene()->Instantiate(*movementsCounterPrefab, parent);
    counter.transform().SetLocalPosition({0.0f, 0.0f, -1.2f});
    movementsCounter = engine::Ref<engine::GameObject>(counter);
    SetCounterText(&counter, remainingMovements);
}

void GameManager::ReduceRemainingMovements() {
    remainingMovements -= 1;
    // The slide refused for want of a move leaves the count at -1 inside; the wall says 0.
    SetCounterText(movementsCounter.Get(), std::max(remainingMovements, 0));
    // Play stops on the slide after the last paid one, not on the last itself. With 2 moves, two
    // slides leave 1 and 0 and both run; the third attempt makes -1 and opens the offer, and
    // TryMove then sees the changed state and does not move the sponge.
    if (remainingMovements < 0) {
        state = GameState::NotPlaying;
        CancelSideChange();
        if (PlayScreens* view = PlayScreens::Current()) view->ShowExtraMovementsPanel();
    }
}

void GameManager::ShowExtraMovementsAd() {
    PlayScreens* view = PlayScreens::Current();
    if (view) {
        view->HideExtraMovementsPanel();
        view->ShowRewardedVideoLoadingPanel();
    }
    engine::Ref<GameManager> self(this);
    // Two answers are needed, one that an advert is ready and one that it was watched. A no to
    // either shows the notice and grants nothing, so the state stays as it was.
    VextAd::ExtraMovementsAd::Request(Config::GlobalConfig::Advertisement().getGemRewarded, [self](bool ready) {
        if (!ready) {
            if (PlayScreens* v = PlayScreens::Current()) v->ShowThereIsNoAdText();
            return;
        }
        VextAd::ExtraMovementsAd::Show(Config::GlobalConfig::Advertisement().getGemRewarded, [self](bool watched) {
            if (!watched) {
                if (PlayScreens* v = PlayScreens::Current()) v->ShowThereIsNoAdText();
                return;
            }
            if (GameManager* gm = self.Get()) gm->AddExtraMovements();
        });
    });
}

void GameManager::AddExtraMovements() {
    engine::Log::Info("--------------------------------    EXTRA MOVEMENTS    ----------------------------------");
    state = GameState::Playing;
    // Replaces the count instead of adding to it, because it stands at -1 when the offer opens.
    // With 5 configured the player gets five slides; adding would give four.
    remainingMovements = Config::GlobalConfig::numberOfExtraMovemnts;
    SetCounterText(movementsCounter.Get(), remainingMovements);
    _spongeMoving = false;
    engine::Log::Info("GAME STATE IS ::::::      {}", GameStateName(state));
    // A wall finished before play stopped gets its turn now, so the level can always go on.
    CheckPaintCompletion();
}

void GameManager::Lose() {
    if (engine::GameObject* counter = movementsCounter.Get()) engine::Destroy(*counter);
    movementsCounter.Reset();
    state = GameState::NotPlaying;
    CancelSideChange();
    challenginglevelIsRuning = false;
    if (PlayScreens* view = PlayScreens::Current()) view->ShowYouLosePanel();
}

void GameManager::ReloadCurrentLevel() {
    PlayScreens* view = PlayScreens::Current();
    engine::Ref<GameManager> self(this);
    auto step = [self] {
        GameManager* gm = self.Get();
        if (PlayScreens* v = PlayScreens::Current()) v->HideYouLosePanel();
        if (!gm) return;
        // The retry belongs to challenging levels, hence the fixed `true`. Init removes any old
        // counter and leaves a preview, so StartLevel must follow to hand out a full budget and
        // begin play.
        gm->Init(_currentLevelNum, true);
        gm->StartLevel();
        if (PlayScreens* v = PlayScreens::Current()) v->HideYouLosePanel();
    };
    if (view)
        view->ShowTransition(step, 0.0f);
    else
        step();
}

void GameManager::ExitToChallenginLevelsMenu() {
    // Set at once and not inside the transition step, so that advert and turn answers arriving
    // while the screen changes already find play over.
    state = GameState::NotPlaying;
    CancelSideChange();
    auto step = [] {
        if (PlayScreens* v = PlayScreens::Current()) {
            v->HideSkipSideButton();
            v->HideYouLosePanel();
            v->ShowMainView();
            v->ShowChallengingLevelsMenu();
        }
    };
    if (PlayScreens* view = PlayScreens::Current())
        view->ShowTransition(step, 0.0f);
    else
        step();
}

void GameManager::Win() {
    if (PlayScreens* view = PlayScreens::Current()) view->HideSkipSideButton();
    challenginglevelIsRuning = false;
    VextAnalytics::Levels::Complete(0, _currentLevelNum, 0);
    // Leaving Playing makes swipes, late paint and a second answer from the winning advert have no
    // effect.
    state = GameState::Win;
    if (Sponge* piece = sponge.Get()) piece->HideSponge();

    engine::GameObject* root = building.Get();
    BuildingSide* wall = CurrentSide();
    if (engine::GameObject* camera = cameraTransform.Get(); camera && root) {
        const float rows = wall ? static_cast<float>(wall->sideY) : static_cast<float>(_y);
        const glm::vec3 target(0.0f, rows * 1.5f, -cameraWinBuildingDistance);
        engine::Tween::MoveLocal(camera->transform(), target, cameraWinMovingDuration);
        // The rig's local target as a world point, to aim from where the camera will stand.
        engine::Transform* rigParent = camera->transform().Parent();
        // The move tween works in the rig's local space but the aim needs world space, so the
        // target is converted first. With no parent, the building at the origin and 12 rows, the
        // camera goes to (0, 18, -30) and looks along (0, -6, 30) at the roof line.
        const glm::vec3 from = rigParent ? rigParent->TransformPoint(target) : target;
        const glm::vec3 top = root->transform().Position() + glm::vec3(0.0f, static_cast<float>(_y), 0.0f);
        const glm::vec3 dir = top - from;
        // Normalising a zero vector would give an unusable rotation, so the aim is left alone when
        // the camera would stand on the point it looks at.
        if (glm::length(dir) > 1e-6f) {
            const glm::quat look = glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0.0f, 1.0f, 0.0f));
            engine::Tween::Rotate(camera->transform(), look, cameraWinMovingDuration);
        }
    }
    if (root) {
        // Two full turns in half the camera's travel time, so 2.5 seconds with the header's
        // default of 5. When they end, dragging is enabled and the slow endless turn starts.
        auto spin = engine::Tween::RotateBy(root->transform(), {0.0f, -720.0f, 0.0f}, cameraWinMovingDuration * 0.5f);
        const auto& curve = Config::GlobalConfig::Instance().buildingWinRotationCurve;
        if (!curve.Empty()) spin.SetEase(curve);
        spin.OnComplete([self = engine::Ref<GameManager>(this)] {
            GameManager* gm = self.Get();
            if (!gm) return;
            gm->buildingRotationIsActive = true;
            if (engine::GameObject* b = gm->building.Get())
                engine::Tween::RotateBy(b->transform(), {0.0f, -360.0f, 0.0f}, gm->buildingWinRotationDuration)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Incremental);
        });
    }
    if (PlayShell* app = PlayShell::Current())
        app->LevelCompleted(PaintedCells(), _currentLevel && _currentLevel->type == BuildingType::Epic, inLevelGainedGems);
    else
        engine::Log::Error("GameManager: no application controller to hand the win to");
    // Cleared after LevelCompleted has received the number; the other order would hand over zero
    // gems.
    inLevelGainedGems = 0;
}

// --- presentation ----------------------------------------------------------------------------

void GameManager::SetColors(glm::vec4 color) {
    if (coloredMaterial) coloredMaterial->SetColor(color);
    if (basicSpongeMaterial) basicSpongeMaterial->SetColor(color);
    // The factor also scales alpha: an opaque colour with a red of 0.5 gives drips with red 0.4
    // and alpha 0.8.
    if (engine::ParticleSystem* drip = dripple.Get()) drip->startColor = color * 0.8f;
    // The splash as the sponge enters a cell is of its paint.
    if (Sponge* piece = sponge.Get())
        if (engine::ParticleSystem* splash = piece->particle.Get()) splash->startColor = color;
}

void GameManager::ResetBuilding() {
    engine::GameObject* root = building.Get();
    if (!root) return;
    // Running tweens are stopped before the rotation is set, or they would go on turning the
    // building away from it.
    engine::Tween::Kill(root->transform(), false);
    root->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Overwrites the header's defaults at each loaded level, so a value set on the component itself
// lasts only until the next load.
void GameManager::SetCameraArguments() {
    const Config::GlobalConfig& config = Config::GlobalConfig::Instance();
    cameraBuildingHeightMultiplier = config.cameraBuildingHeightMultiplier;
    cameraBuildingPreviewDistanceMultiplier = config.cameraBuildingPreviewDistanceMultiplier;
    cameraBuildingPlayingDistanceMultiplier = config.cameraBuildingPlayingDistanceMultiplier;
    cameraBuildingMinDistance = config.cameraBuildingMinDistance;
    cameraWinBuildingDistance = config.cameraWinBuildingDistance;
    cameraStartLevelMovingDuration = config.cameraStartLevelMovingDuration;
    cameraWinMovingDuration = config.cameraWinMovingDuration;
    buildingChangeSideDuration = config.buildingChangeSideDuration;
    buildingWinRotationDuration = config.buildingWinRotationDuration;
}

void GameManager::ResetCamera() {
    engine::GameObject* camera = cameraTransform.Get();
    if (!camera) return;
    const float h = cameraBuildingHeightMultiplier;
    const float p = cameraBuildingPreviewDistanceMultiplier;
    const float l = cameraBuildingPlayingDistanceMultiplier;
    const float m = cameraBuildingMinDistance;
    // The floor is the playing minimum scaled by the ratio of the two multipliers, so the preview
    // stays proportionally further away for small buildings. With 4, 3 and 25 it is about 33.3: a
    // 6 by 5 footprint gives 29 and is raised to that, while 10 by 5 gives 45.
    const float distance = std::max(p / l * m, p * static_cast<float>(_x) + static_cast<float>(_z));
    // The rig may still be gliding from the last level; the preview places it outright.
    engine::Tween::Kill(camera->transform(), false);
    camera->transform().SetLocalPosition({0.0f, h * static_cast<float>(_y), -distance});
    camera->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void GameManager::RotateBuilding(float amount) {
    if (!buildingRotationIsActive) return;
    engine::GameObject* root = building.Get();
    if (!root) return;
    // A drag ends the endless turn started by Win, which would otherwise pull against the player's
    // hand. Nothing here starts it again.
    engine::Tween::Kill(root->transform(), false);
    root->transform().Rotate({0.0f, amount, 0.0f});
}

}  // namespace Manager
