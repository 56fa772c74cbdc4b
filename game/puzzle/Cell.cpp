/*
 * Shows one cell of a wall: its face material, obstacle model and gem. The owning wall must set
 * `side` and have its rules built before calling Init, because obstacle, gem and paint answers all
 * come from those rules and not from the stored code. Scene references are tested before use, so a
 * cell lacking some parts still keeps its state.
 */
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
    CheckBlock();
    Paint(false);
    // Centres the columns on the wall's axis: a width of 4 gives x from -1.5 to 1.5.
    transform().SetLocalPosition({static_cast<float>(x) - static_cast<float>(width) * 0.5f + 0.5f,
                                  static_cast<float>(y), 0.0f});
    if (IsBlock()) {
        if (engine::GameObject* holder = blockParent.Get()) {
            // Clears whatever the holder already has, so only one model stands in it.
            Utility::DestroyAllChildren(holder->transform());
            // A missing model is logged by the loader; the cell stays an obstacle without a look.
            if (auto model = engine::Resources::Load<engine::GameObject>(CellCode::BlockModelPath(code)))
                gameObject().GetScene()->Instantiate(*model, &holder->transform());
        }
    } else if (IsGem()) {
        if (engine::GameObject* g = gem.Get()) g->SetActive(true);
    }
}

void Cell::Paint(bool painted) {
    // The rules are updated before the look, so paint counts even when there is no face or manager
    // to show it.
    if (BuildingSide* owner = side.Get()) owner->Rules().SetPainted(x, y, painted);
    engine::MeshRenderer* face = wall.Get();
    GameManager* manager = GameManager::instance;
    if (!face || !manager) return;
    if (!painted) face->sharedMaterial = manager->unPaintedMaterial;
    else if (WetPaint* wet = manager->wetPaint.Get()) wet->Wet(*face);
    else face->sharedMaterial = manager->coloredMaterial;
}

bool Cell::isPainted() const {
    const BuildingSide* owner = side.Get();
    return owner && owner->Rules().IsPainted(x, y);
}

bool Cell::IsBlock() const {
    const BuildingSide* owner = side.Get();
    return owner && owner->Rules().IsBlock(x, y);
}

bool Cell::IsGem() const {
    const BuildingSide* owner = side.Get();
    return owner && owner->Rules().IsGem(x, y);
}

void Cell::CheckBlock() {
    // Without a wall IsBlock is false, so the holder is hidden.
    if (engine::GameObject* holder = blockParent.Get()) holder->SetActive(IsBlock());
}

void Cell::PrintStat() const { engine::Log::Info("cell [{0}][{1}] -> {2}", x, y, IsBlock()); }

void Cell::OnCloned(const engine::CloneMap& map) {
    // Until remapped, these references name the source cell's parts, and painting the copy would
    // change the wrong face.
    blockParent = map.Remap(blockParent);
    wall = map.Remap(wall);
    gem = map.Remap(gem);
    side = map.Remap(side);
}

}  // namespace Manager
