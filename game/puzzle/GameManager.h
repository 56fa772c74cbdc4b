#pragma once
// The puzzle controller: runs one level from loading to the win. It loads the level asset, builds
// the four walls and the roof, frames the preview, makes one wall after the other playable,
// receives every paint request of the sponge, turns the building when a wall is done, keeps the
// move budget of challenging levels and runs the win sequence.
//
// One controller lives in the scene and is reachable as `GameManager::instance`; a second one
// destroys itself. The shared fields keep the kind and number of the level last loaded, also after
// its asset went away, for the application controller and the reward flows.

#include "game/puzzle/BuildingSide.h"
#include "game/puzzle/FacadiaLevel.h"
#include "game/puzzle/GameState.h"
#include "game/puzzle/Roof.h"
#include "game/puzzle/Sponge.h"
#include "game/puzzle/WetPaint.h"
#include "game/puzzle/solver/SlideHint.h"

#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/routine/DelayedCalls.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <optional>

namespace Manager {

class GameManager final : public engine::ComponentOf<GameManager> {
public:
    static inline GameManager* instance = nullptr;
    /// The level last loaded is a challenging level.
    static inline bool currentLevelIsChallenging = false;
    /// A challenging level was started and neither won nor lost.
    static inline bool challenginglevelIsRuning = false;
    /// Number of the level last asked for.
    static inline int _currentLevelNum = 0;
    /// Level of the line written by every IsPlaying call; it is asked on every swipe and drag, so
    /// a player's log keeps it below the default level.
    static inline engine::LogLevel chattyLogLevel = engine::LogLevel::Debug;

    GameState state = GameState::NotPlaying;
    /// The won building may be turned by dragging.
    bool buildingRotationIsActive = false;
    /// Interstitials are used in this level.
    bool showInterstitialAd = false;
    /// Gems collected and not yet handed over by a win.
    int inLevelGainedGems = 0;
    /// Template of the moves counter (scene).
    std::shared_ptr<const engine::GameObject> movementsCounterPrefab;
    /// The live moves counter, or none.
    engine::Ref<engine::GameObject> movementsCounter;
    int remainingMovements = 0;
    /// Effect played where a gem is collected (scene).
    std::shared_ptr<const engine::GameObject> gainGemParticlePrefab;
    /// The camera rig (scene).
    engine::Ref<engine::GameObject> cameraTransform;
    engine::Ref<Sponge> sponge;
    /// Root of the building; the walls and the roof are its children (scene).
    engine::Ref<engine::GameObject> building;
    std::array<engine::Ref<BuildingSide>, 4> sides;
    engine::Ref<Building::Roof> roof;
    std::shared_ptr<engine::Material> coloredMaterial;
    std::shared_ptr<engine::Material> unPaintedMaterial;
    std::shared_ptr<engine::Material> basicSpongeMaterial;
    /// Shows paint just laid wet, settling to `coloredMaterial` (scene).
    engine::Ref<WetPaint> wetPaint;
    /// Paint-drip effect, coloured per level (scene).
    engine::Ref<engine::ParticleSystem> dripple;

    float cameraBuildingHeightMultiplier = 0.5f;
    float cameraBuildingPreviewDistanceMultiplier = 4.0f;
    float cameraBuildingPlayingDistanceMultiplier = 3.0f;
    float cameraBuildingMinDistance = 25.0f;
    float cameraWinBuildingDistance = 30.0f;
    float cameraStartLevelMovingDuration = 1.0f;
    float cameraWinMovingDuration = 5.0f;
    float buildingChangeSideDuration = 1.0f;
    float buildingWinRotationDuration = 10.0f;

    /// Registers as the instance, or destroys itself when one is registered already.
    void Awake() override;
    void OnDestroy() override;
    /// Points the scene references at the copied tree.
    void OnCloned(const engine::CloneMap& map) override;

    // --- loading and play ---
    /// Loads level `lvlId` (challenging or normal) and sets it up as a preview. A level whose file
    /// cannot be read just now (descriptors exhausted, say) is not "coming soon": the play control
    /// hides, the main screen's notice says so, and the load is tried again every few seconds.
    void Init(int lvlId, bool itsAChallengignLevel);
    /// How many times this run a level could not be loaded because its files could not be read.
    int LevelLoadFailures() const { return _levelLoadFailures; }
    /// Seconds between two attempts at a level that could not be read.
    static constexpr float kLevelRetrySeconds = 2.0f;
    /// Starts play of the loaded level.
    void StartLevel();
    /// Paints a cell of the current wall if play is on and the cell is unpainted.
    void PaintCell(glm::ivec2 position);
    /// Collects the gem on cell (x, y) of the current wall.
    void GainTheGem(int x, int y);
    /// Try one slide in the direction; ignored while a slide runs or play is off.
    void MoveSpongeUp();
    /// As MoveSpongeUp, downwards.
    void MoveSpongeDown();
    /// As MoveSpongeUp, to the right.
    void MoveSpongeRight();
    /// As MoveSpongeUp, to the left; writes its debug line first, even when ignored.
    void MoveSpongeLeft();
    /// True in state Playing; writes a debug line on every call.
    bool IsPlaying() const;
    /// A slide's animation ended: the next swipe is accepted.
    void SpongeMoveEnded();
    /// The skip-wall offer: paints the current wall after an advert.
    void PaintCurrentWallByShowingAd();
    /// Paints every paintable cell of the current wall.
    /// The wall in play as it was when it came into play: nothing painted, the sponge at its start.
    void RestartCurrentWall();
    void PaintCurrentSide();
    /// Builds the four walls from the level, each standing out by half its neighbour's width.
    void InitSides();
    /// Makes the current wall playable: the sponge on its start cell, which is painted at once.
    void SetCurrentSidePlayable();
    /// After a paint: a finished wall turns the building half a second later, the last one wins.
    void CheckPaintCompletion();
    /// Hides the sponge and turns the building to the next wall.
    void NextSide();
    /// Plays the gem effect at the world position of cell (x, y) of the current wall.
    void SpawnGemGainParticle(int x, int y);
    /// Destroys a spawned effect `delayTime` seconds from now.
    void DestroySpawnedParticle(engine::GameObject& spawnedParticle, float delayTime);

    // --- moves, win and lose ---
    /// (Re)creates the counter at the start of each wall of a challenging level.
    void InstantiatetMovementsCounter();
    /// Charges one slide; exceeding the budget stops play and opens the extra-moves offer.
    void ReduceRemainingMovements();
    /// The offer's video button.
    void ShowExtraMovementsAd();
    /// Grants the extra moves and resumes play.
    void AddExtraMovements();
    /// Ends a challenging level as lost.
    void Lose();
    /// The retry button of the you-lose panel.
    void ReloadCurrentLevel();
    /// The leave button of the you-lose panel.
    void ExitToChallenginLevelsMenu();
    /// The win sequence.
    void Win();

    // --- presentation ---
    /// Applies the level's paint colour to the painted cells, the sponge's paint and the drips.
    void SetColors(glm::vec4 color);
    /// Stops the building's tweens and turns it back to wall 0.
    void ResetBuilding();
    /// Copies the camera and turning settings from the configuration.
    void SetCameraArguments();
    /// Puts the camera rig at the preview position.
    void ResetCamera();
    /// Turns the won building by hand, once the double spin is over.
    void RotateBuilding(float amount);

    // --- read access for the rest of the game ---
    /// The wall being played, or null before the first level.
    BuildingSide* CurrentSide() const;
    /// Index of the wall being played, 0 to 3.
    int CurrentSideIndex() const { return _currentSide; }
    /// Cells painted in this level, over all walls (read from the walls' paint).
    int PaintedCells() const;
    /// Paintable cells left unpainted on all four walls (read from the walls' paint).
    int TotalUnpaintedCells() const;
    /// Changes with every load and start, so an answer that arrives later can tell that play
    /// has moved on.
    int PlaySerial() const { return _playSerial; }
    /// A wall change is waiting to run.
    bool SideChangePending() const { return _sideChangePending; }
    /// A slide is under way.
    bool SpongeMoving() const { return _spongeMoving; }
    /// The loaded level, if any.
    const std::optional<FacadiaEditor::Scripts::FacadiaLevel>& CurrentLevel() const { return _currentLevel; }
    /// Rarity of the loaded level; Epic before the first load.
    FacadiaEditor::Scripts::BuildingType CurrentBuildingType() const { return _currentBuildingType; }
    /// Building width, height and depth in cells.
    glm::ivec3 Footprint() const { return {_x, _y, _z}; }
    /// The camera distance while wall `k` is played.
    float PlayingDistance(int k) const;
    /// The next slide of a shortest line that paints the current wall from where the sponge
    /// stands and with what is painted now (nothing while no wall is in play).
    Building::SlideHint HintForCurrentWall() const;
    /// Slides played since the level started.
    int SlidesThisLevel() const { return _slidesThisLevel; }
    /// A wall of this level was painted for the player (the skip-wall offer), not by slides.
    bool WallPaintedForPlayer() const { return _wallPaintedForPlayer; }
    /// The loaded level's fewest slides as shipped with it; nothing when only a bound is known.
    std::optional<int> Par() const { return _par; }
    /// Slides a shortest play still needs for the whole building: the rest of the current wall
    /// and every later wall from its start; -1 when the building cannot be finished from here.
    /// `proven` (optional) is false when some part is only the best line found.
    int SlidesToFinishBuilding(bool* proven = nullptr) const;

private:
    // The shared body of the four moves: cells the slide covers, from the sponge in `dir`.
    int SlideLength(Building::Dir dir) const;
    void TryMove(Building::Dir dir, void (Sponge::*move)(int));
    void ShowInterstitial(const char* placement);
    // Play stopped: a wall change still waiting must not make a wall playable later.
    void CancelSideChange();
    // The skip-wall advert's answer for wall `side` asked for during play `serial`.
    void PaintSideAfterAd(int serial, int side);
    // Tries again the level whose files could not be read, unless another was asked for since.
    void RetryUnreadLevel();

    // The hint queries of the four walls, made when first asked for and dropped at each load;
    // a copied controller makes its own.
    struct HintQueries {
        std::array<std::unique_ptr<Building::SlideHintQuery>, 4> wall;
        HintQueries() = default;
        HintQueries(const HintQueries&) {}
        HintQueries& operator=(const HintQueries&) {
            for (auto& query : wall) query.reset();
            return *this;
        }
    };
    const Building::SlideHintQuery* HintQuery(int k) const;
    mutable HintQueries _hintQueries;

    std::optional<FacadiaEditor::Scripts::FacadiaLevel> _currentLevel;
    int _x = 0;
    int _y = 0;
    int _z = 0;
    int _currentSide = 0;
    int _playSerial = 0;
    engine::DelayedCallHandle _sideChange;
    bool _sideChangePending = false;
    FacadiaEditor::Scripts::BuildingType _currentBuildingType = FacadiaEditor::Scripts::BuildingType::Epic;
    bool _spongeMoving = false;
    int _slidesThisLevel = 0;
    bool _wallPaintedForPlayer = false;
    std::optional<int> _par;
    int _levelLoadFailures = 0;
    std::optional<std::pair<int, bool>> _unreadLevel;  // number and kind of a level not read yet
    engine::DelayedCallHandle _levelRetry;
};

}  // namespace Manager
