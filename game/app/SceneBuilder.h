#pragma once
// The authored scene, built the way an editor would have saved it: every object, widget,
// template, material and clip that the game's components reference, with the layout constants in
// one place. No other code assigns scene references.
//
// One function per area; `Build` makes them all in the order the managers must register: the
// application controller's creation step runs after every manager it uses has registered.

#include "engine/scene/Scene.h"

#include <string_view>

namespace Manager {

class SceneBuilder {
public:
    /// Resource folder of the effect clips, each at kSoundFolder + clip name.
    static constexpr std::string_view kSoundFolder = "Sounds/";
    /// Pictures of the building-type badge.
    static constexpr std::string_view kRareBadgePicture = "Images/Badges/Rare";
    static constexpr std::string_view kEpicBadgePicture = "Images/Badges/Epic";

    /// The sound manager with its pool and the effect clips.
    static void BuildAudio(engine::Scene& scene);
    /// The canvas: the input surface with its swipe catcher and the screens the puzzle uses.
    static void BuildInterface(engine::Scene& scene);
    /// The application controller.
    static void BuildApplication(engine::Scene& scene);
    /// The puzzle: camera rig, building with its walls and roof, cell template, sponge with its
    /// trail and effects, moves-counter template, the materials, and the play controller.
    static void BuildPuzzle(engine::Scene& scene);
    /// Every area but the application controller: the managers it uses register here.
    static void BuildScene(engine::Scene& scene);
    /// Every area above, the application controller last.
    static void Build(engine::Scene& scene);
};

}  // namespace Manager
