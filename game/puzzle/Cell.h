#pragma once
// One cell of a wall: its code, whether it is an obstacle or carries a gem, and the look of its
// face (painted or not, through the two materials the play controller owns).

#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <string>

namespace Manager {

class Cell final : public engine::ComponentOf<Cell> {
public:
    std::string cellCode;
    bool isBlock = false;
    bool isGem = false;
    int x = 0;
    int y = 0;
    bool isPainted = false;
    /// Holder of the obstacle model; visible only for obstacles (scene).
    engine::Ref<engine::GameObject> blockParent;
    /// The face that shows the painted or unpainted material (scene).
    engine::Ref<engine::MeshRenderer> wall;
    /// The gem model, visible while the cell carries a gem (scene).
    engine::Ref<engine::GameObject> gem;

    /// Sets the cell up from its code at column `corX`, row `corY` of a wall `width` columns wide.
    void Init(const std::string& code, int corX, int corY, int width);
    /// Shows the painted material when `painted`, the unpainted one otherwise.
    void Paint(bool painted);
    /// Shows the obstacle holder exactly when the cell is an obstacle.
    void CheckBlock();
    /// Writes the cell's position and obstacle flag to the debug log.
    void PrintStat() const;

    /// Points the scene references at the copied cell's parts.
    void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace Manager
