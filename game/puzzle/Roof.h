#pragma once
// The building's roof: either a ready-made model named by the level, or the standard roof built
// from nine pieces (four corners, four edges, one middle) fitted to the building's footprint.
// Under the standard roof the building is solid: an occluder on the roof's object (scene) spans
// the walls and the roof, so that nothing wholly inside or behind it is drawn.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <memory>
#include <string>

namespace Building {

class Roof final : public engine::ComponentOf<Roof> {
public:
    int x = 0;
    int y = 0;
    int z = 0;
    /// Standard roof corner piece (scene).
    std::shared_ptr<const engine::GameObject> corner;
    /// Standard roof edge piece, one unit long before scaling (scene).
    std::shared_ptr<const engine::GameObject> edge;
    /// Standard roof centre piece, one unit square before scaling (scene).
    std::shared_ptr<const engine::GameObject> middle;

    /// Stores the footprint and the ready-made roof's path (empty: standard), then rebuilds.
    void Init(int width, int height, int depth, const std::string& roofPath);
    /// Puts the roof on top of the wall rows, unrotated.
    void ResetRoof();
    /// Removes the previous roof and makes the new one.
    void MakeRoof();
    void MakeNormalRoof();
    void MakeCorners();
    void MakeEdges();
    void MakeMiddle();
    /// Places a copy of the ready-made roof at `_roofPath`.
    void MakeSpecialRoof();
    /// Fits the building's occluder to the walls and roof, on when the top is closed.
    void SetSolid(bool closed);

    const std::string& RoofPath() const { return _roofPath; }

private:
    // A copy of `piece` at `position`; a negative scale x keeps the template's scale.
    void Place(const std::shared_ptr<const engine::GameObject>& piece, glm::vec3 position, const glm::vec3* scale,
               float turn);
    std::string _roofPath;
};

}  // namespace Building
