#include "game/puzzle/Cell.h"

#include "game/base/Utility.h"
#include "game/puzzle/BuildingSide.h"
#include "game/puzzle/CellCode.h"
#include "game/puzzle/GameManager.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"

namespace Manager {

using FacadiaEditor::Scripts::CellCode;

void Cell::Init(const std::string& code, int corX, int corY, int width) {
    cellCode = code;
    x = corX;
    y = corY;
    if (code.find(CellCode::kBlock) != std::string::npos) isBlock = true;
    if (code.find(CellCode::kGem) != std::string::npos) isGem = true;
    CheckBlock();
    Paint(false);
    transform().SetLocalPosition({static_cast<float>(x) - static_cast<float>(width) * 0.5f + 0.5f,
                                  static_cast<float>(y), 0.0f});
    if (isBlock) {
        if (engine::GameObject* holder = blockParent.Get()) {
            Utility::DestroyAllChildren(holder->transform());
            // A missing model is logged by the loader; the cell stays an obstacle without a look.
            if (auto model = engine::Resources::Load<engine::GameObject>(CellCode::BlockModelPath(code)))
                gameObject().GetScene()->Instantiate(*model, &holder->transform());
        }
    } else if (isGem) {
        if (engine::GameObject* g = gem.Get()) g->SetActive(true);
    }
}

void Cell::Paint(bool painted) {
    if (BuildingSide* owner = side.Get()) owner->Rules().SetPainted(x, y, painted);
    engine::MeshRenderer* face = wall.Get();
    GameManager* manager = GameManager::instance;
    if (!face || !manager) return;
    face->sharedMaterial = painted ? manager->coloredMaterial : manager->unPaintedMaterial;
}

bool Cell::isPainted() const {
    const BuildingSide* owner = side.Get();
    return owner && owner->Rules().IsPainted(x, y);
}

void Cell::CheckBlock() {
    if (engine::GameObject* holder = blockParent.Get()) holder->SetActive(isBlock);
}

void Cell::PrintStat() const { engine::Log::Info("cell [{0}][{1}] -> {2}", x, y, isBlock); }

void Cell::OnCloned(const engine::CloneMap& map) {
    blockParent = map.Remap(blockParent);
    wall = map.Remap(wall);
    gem = map.Remap(gem);
    side = map.Remap(side);
}

}  // namespace Manager
