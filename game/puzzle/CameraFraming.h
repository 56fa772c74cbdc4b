#pragma once
// The lens on the camera rig. The rig goes where the play controller puts it (preview, playing
// distance, the win's pull-back); this component, on the camera the rig carries, frames what is
// seen from there:
//   - while a level is shown or played, the current wall spans `wallShare` of the screen's width
//     (of the play area's height where the wall is tall), centred in the play area between the HUD
//     and the bottom controls, seen from a little above (`pitch` degrees) so the roof and the
//     building's depth read;
//   - during the win, the whole building fits `winArea` as it spins (the stage the win panel
//     leaves clear between its title and its card), centred in it by tilting the camera.
// The field of view follows from the wall's size at its playing distance, so the rig's glide from
// the preview still zooms in; the camera's height follows the rig at every frame so the wall stays
// centred. Changes between walls and into the win ease in; a new level is framed at once.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

namespace Manager {

class GameManager;

class CameraFraming final : public engine::ComponentOf<CameraFraming> {
public:
    /// The part of the screen the wall must stay within (scene; the whole screen when unset).
    engine::Ref<engine::RectTransform> playArea;
    /// The part of the screen the won building is shown in (scene; the play area when unset).
    engine::Ref<engine::RectTransform> winArea;
    /// Share of the screen's width (or of the play area's height) the current wall spans.
    float wallShare = 0.78f;
    /// Share of the screen's width the won building spans at most.
    float winShare = 0.8f;
    /// Degrees the camera looks down at the wall.
    float pitch = 8.0f;

    /// What the lens settles on for the current moment: the vertical field of view in degrees, the
    /// camera's height above the rig, and its downward tilt in degrees.
    struct Lens {
        float fieldOfView = 35.0f;
        float height = 0.0f;
        float tilt = 0.0f;
    };

    /// A wall as it stands facing the camera: its size in cells, the building's depth behind it,
    /// the building's position, and the rig's z while the wall is played.
    struct Wall {
        int columns = 0, rows = 0, depth = 0;
        glm::vec3 building{0.0f};
        float playingZ = 0.0f;
    };
    /// The controller's current wall (columns 0 before a level is loaded).
    static Wall CurrentWall(const GameManager& gm);

    /// The lens that frames `wall` from the rig at `rigPosition` (world) on a screen of `screen`
    /// pixels whose play area spans `area` (fractions of the height, bottom and top), with the
    /// field of view set for the wall's playing distance.
    Lens WallLens(const Wall& wall, glm::vec3 rigPosition, glm::vec2 screen, glm::vec2 area) const;
    /// The lens that shows the whole building from the rig as it stands now, within `area`
    /// (fractions of the height, bottom and top).
    Lens WinLens(const GameManager& gm, glm::vec2 screen, glm::vec2 area) const;
    /// The play area as fractions of the screen's height (bottom, top).
    glm::vec2 PlayArea(glm::vec2 screen) const;
    /// The win's stage as fractions of the screen's height (bottom, top).
    glm::vec2 WinArea(glm::vec2 screen) const;

    void Update() override;

private:
    void Apply(const Lens& lens);

    Lens _lens;
    int _serial = -1;
};

}  // namespace Manager
