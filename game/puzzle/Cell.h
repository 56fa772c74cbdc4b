#pragma once
// One cell of a wall: its code and the look of its face (painted or not, through the two
// materials the play controller owns), its obstacle model and its gem. Whether it is an obstacle,
// carries a gem or is painted is kept by its wall's rules alone; the cell shows and reads that.

#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <string>

namespace Manager {

class BuildingSide;

class Cell final : public engine::ComponentOf<Cell> {
public:
    std::string cellCode;
    int x = 0;
    int y = 0;
    /// The wall whose paint this cell shows (set by the wall before Init).
    engine::Ref<BuildingSide> side;
    /// Holder of the obstacle model; visible only for obstacles (scene).
    engine::Ref<engine::GameObject> blockParent;
    /// The face that shows the painted or unpainted material (scene).
    engine::Ref<engine::MeshRenderer> wall;
    /// The gem model, visible while the cell carries a gem (scene).
    engine::Ref<engine::GameObject> gem;

    /// Sets the cell up from its code at column `corX`, row `corY` of a wall `width` columns wide.
    void Init(const std::string& code, int corX, int corY, int width);
    /// Paints the cell on its wall (or takes the paint off) and shows the matching material.
    void Paint(bool painted);
    /// The cell shows paint, as its wall keeps it (false for an obstacle or without a wall).
    bool isPainted() const;
    /// The cell is an obstacle, as its wall's rules say (false without a wall).
    bool IsBlock() const;
    /// The cell carries a gem not taken yet, as its wall's rules say (false without a wall).
    bool IsGem() const;
    /// Shows the obstacle holder exactly when the cell is an obstacle.
    void CheckBlock();
    /// Writes the cell's position and obstacle flag to the debug log.
    void PrintStat() const;

    /// Points the scene references at the copied cell's parts.
    void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace Manager
