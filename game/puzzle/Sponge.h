#pragma once
// The player's piece: slides cell by cell across the wall that faces the camera, asks the play
// controller to paint each cell as it arrives there, collects gems on the way and squashes
// against whatever stopped it. It does not turn with the building: its frame is the one in which
// the wall being played faces the camera, column c at x = left + c, row r at y = r.

#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"

#include <glm/glm.hpp>

#include <string_view>

namespace Manager {

class Sponge final : public engine::ComponentOf<Sponge> {
public:
    /// Resource folder of the skins, each at kSkinFolder + id + "/" + id.
    static constexpr std::string_view kSkinFolder = "Sponges/";

    /// The moving piece (scene).
    engine::Ref<engine::GameObject> sponge;
    /// Emits a small burst on every step (scene).
    engine::Ref<engine::ParticleSystem> particle;
    /// Holder of the skin model (scene).
    engine::Ref<engine::GameObject> spongeParent;
    glm::ivec2 currentPosition{0, 0};

    /// Puts the sponge, with the player's skin, on the start cell of a wall.
    void Init(int sideWidth, int sideDepth, glm::ivec2 spongeStartPosition);
    /// Hides the piece (between walls and after a win).
    void HideSponge();
    /// Slides `num` cells (at least 1) in the direction, painting on the way.
    void MoveUp(int num);
    /// As MoveUp, downwards.
    void MoveDown(int num);
    /// As MoveUp, to the right.
    void MoveRight(int num);
    /// As MoveUp, to the left.
    void MoveLeft(int num);
    /// The paint-and-burst step for one cell.
    void EachFrameAnimation(int x, int y);
    /// Ends a slide ("up", "down", "right" or "left") with the bump against what stopped it.
    void AnimationEnded(std::string_view dir);

    /// Seconds of a one-cell step in force since the last Init.
    float MovingTime() const { return _movingTime; }
    /// The sequence that runs now (the slide or its bump).
    const engine::Sequence& CurrentSequence() const { return _seq; }

    /// Points the scene references at the copied piece.
    void OnCloned(const engine::CloneMap& map) override;

private:
    // The shared body of the four moves: `axis` 0 moves x, 1 moves y, by `sign` per step.
    void Move(int num, int axis, int sign, std::string_view dir);
    // Stretches the skin along a slide of `slideTime` seconds and rounds it again as it stops.
    void Stretch(int axis, float slideTime);
    // The play and the wall a slide started on; its steps act only while both are current.
    struct SlideOwner {
        int serial;
        int side;
    };
    // The step callback for cell (cx, cy).
    void Step(int cx, int cy, SlideOwner owner);

    float _buildingLeft = 0.0f;
    engine::Sequence _seq;
    float _movingTime = 0.03f;
};

}  // namespace Manager
