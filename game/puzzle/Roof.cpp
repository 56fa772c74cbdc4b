#include "game/puzzle/Roof.h"

#include "game/base/Utility.h"

#include "engine/log/Log.h"
#include "engine/render/Occluder.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"

namespace Building {

void Roof::Init(int width, int height, int depth, const std::string& roofPath) {
    x = width;
    y = height;
    z = depth;
    _roofPath = roofPath;
    ResetRoof();
    MakeRoof();
}

void Roof::ResetRoof() {
    transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform().SetLocalPosition({0.0f, static_cast<float>(y), 0.0f});
}

void Roof::MakeRoof() {
    Manager::Utility::DestroyAllChildren(transform());
    if (!_roofPath.empty())
        MakeSpecialRoof();
    else
        MakeNormalRoof();
    SetSolid(_roofPath.empty());
}

void Roof::SetSolid(bool closed) {
    engine::Occluder* solid = gameObject().GetComponent<engine::Occluder>();
    if (!solid) return;
    // The walls' faces and the standard roof above them close the building on every side the
    // camera sees: from the wall rows' lower edge (cells are centred on their rows) to the
    // roof's top, here at the roof's own height. A ready-made roof may leave the top open.
    solid->enabled = closed;
    const float height = static_cast<float>(y) + 0.5f;
    solid->center = {0.0f, -height * 0.5f, 0.0f};
    solid->size = {static_cast<float>(x), height, static_cast<float>(z)};
}

void Roof::MakeNormalRoof() {
    MakeCorners();
    MakeEdges();
    MakeMiddle();
}

void Roof::Place(const std::shared_ptr<const engine::GameObject>& piece, glm::vec3 position, const glm::vec3* scale,
                 float turn) {
    if (!piece) {
        engine::Log::Error("Roof: a standard roof piece is missing from the scene");
        return;
    }
    engine::GameObject& copy = gameObject().GetScene()->Instantiate(*piece, &transform());
    copy.transform().SetLocalPosition(position);
    if (scale) copy.transform().SetLocalScale(*scale);
    if (turn != 0.0f) copy.transform().Rotate({0.0f, turn, 0.0f});
}

void Roof::MakeCorners() {
    const float hx = static_cast<float>(x) * 0.5f;
    const float hz = static_cast<float>(z) * 0.5f;
    Place(corner, {-hx, 0.0f, -hz}, nullptr, 180.0f);
    Place(corner, {-hx, 0.0f, +hz}, nullptr, 270.0f);
    Place(corner, {+hx, 0.0f, +hz}, nullptr, 0.0f);
    Place(corner, {+hx, 0.0f, -hz}, nullptr, 90.0f);
}

void Roof::MakeEdges() {
    const float hx = static_cast<float>(x) * 0.5f;
    const float hz = static_cast<float>(z) * 0.5f;
    const glm::vec3 across(static_cast<float>(x - 1), 1.0f, 1.0f);
    const glm::vec3 along(static_cast<float>(z - 1), 1.0f, 1.0f);
    Place(edge, {0.0f, 0.0f, -hz}, &across, 180.0f);
    Place(edge, {+hx, 0.0f, 0.0f}, &along, 90.0f);
    Place(edge, {0.0f, 0.0f, +hz}, &across, 0.0f);
    Place(edge, {-hx, 0.0f, 0.0f}, &along, 270.0f);
}

void Roof::MakeMiddle() {
    const glm::vec3 scale(static_cast<float>(x - 1), 1.0f, static_cast<float>(z - 1));
    Place(middle, {0.0f, 0.0f, 0.0f}, &scale, 0.0f);
}

void Roof::MakeSpecialRoof() {
    // The loader logs a path without a model; the building then stands without a roof.
    auto model = engine::Resources::Load<engine::GameObject>(_roofPath);
    if (!model) return;
    gameObject().GetScene()->Instantiate(*model, &transform());
}

}  // namespace Building
