#pragma once
// The authored scene, built the way an editor would have saved it: every object, widget,
// template, material and clip that the game's components reference. No other code assigns scene
// references.
//
// The interface is data: each screen and panel is a document under content/Resources/UI (laid
// out for a 1080 x 1920 portrait screen), copied under the canvas in drawing order, its widgets
// found and its controls bound by path. The 3D part (camera rig, building, sponge, templates) is
// still made here: its objects are few, carry no layout, and most of their values are tuned by the
// configuration at level load.
//
// One function per area; `Build` makes them all in the order the managers must register: the
// application controller's creation step runs after every manager it uses has registered.

#include "game/app/ApplicationManager.h"

#include "engine/scene/Scene.h"

#include <string_view>

namespace Manager {

class SceneBuilder {
public:
    /// Resource folder of the effect clips, each at kSoundFolder + clip name.
    static constexpr std::string_view kSoundFolder = "Sounds/";
    /// The interface's documents (the meta-game panels name their own).
    static constexpr std::string_view kCanvasDocument = "UI/Canvas";
    static constexpr std::string_view kMainViewDocument = "UI/MainView";
    static constexpr std::string_view kHudDocument = "UI/Hud";
    static constexpr std::string_view kWinPanelDocument = "UI/WinPanel";
    static constexpr std::string_view kExtraMovementsDocument = "UI/ExtraMovements";
    static constexpr std::string_view kYouLoseDocument = "UI/YouLose";
    static constexpr std::string_view kSettingsDocument = "UI/Settings";
    static constexpr std::string_view kEscapeWarningDocument = "UI/EscapeWarning";
    static constexpr std::string_view kBurstsDocument = "UI/Bursts";
    static constexpr std::string_view kRewardedVideoLoadingDocument = "UI/RewardedVideoLoading";
    static constexpr std::string_view kSplashDocument = "UI/Splash";
    static constexpr std::string_view kTransitionDocument = "UI/Transition";
    /// Pictures of the building-type badge.
    static constexpr std::string_view kRareBadgePicture = "Images/Badges/Rare";
    /// The scene's pictures: the sky and skyline, the lawn, the plinth under the building, the
    /// wall tile.
    static constexpr std::string_view kSkyPicture = "Art/Scene/Sky";
    static constexpr std::string_view kGroundPicture = "Art/Scene/Ground";
    static constexpr std::string_view kPlinthPicture = "Art/Scene/Plinth";
    static constexpr std::string_view kTilePicture = "Art/Scene/Tile";
    static constexpr std::string_view kEpicBadgePicture = "Images/Badges/Epic";

    /// The sound manager with its pool and the effect clips.
    static void BuildAudio(engine::Scene& scene);
    /// The canvas and every screen and panel from their documents, the screen manager and the
    /// reward flow bound to them.
    static void BuildInterface(engine::Scene& scene);
    /// The application controller, with `settings` in force before it wakes.
    static void BuildApplication(engine::Scene& scene, const ApplicationManager::Settings& settings = {});
    /// The puzzle: camera rig, building with its walls and roof, cell template, sponge with its
    /// trail and effects, moves-counter template, the materials, and the play controller.
    static void BuildPuzzle(engine::Scene& scene);
    /// Every area but the application controller: the managers it uses register here.
    static void BuildScene(engine::Scene& scene);
    /// Every area above, the application controller last.
    static void Build(engine::Scene& scene);
};

}  // namespace Manager
