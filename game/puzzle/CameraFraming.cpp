#include "game/puzzle/CameraFraming.h"

#include "game/puzzle/BuildingSide.h"
#include "game/puzzle/GameManager.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Screen.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace Manager {

namespace {

constexpr int kIterations = 8;
// Seconds for the lens to go most of the way to a new framing (about two thirds of it).
constexpr float kEaseBetweenWalls = 0.25f;
constexpr float kEaseIntoWin = 0.8f;

struct Box {
    glm::vec2 lo{1e9f}, hi{-1e9f};
};

// Where `points` land on screen, as fractions of its width and height (y up), seen from `eye`
// (world position and rotation) through a lens of vertical field `fov` degrees.
template <std::size_t N>
Box Project(const std::array<glm::vec3, N>& points, glm::vec3 eye, glm::quat rotation, float fov, float aspect) {
    const glm::quat inverse = glm::inverse(rotation);
    const float t = std::tan(glm::radians(fov) * 0.5f);
    Box box;
    for (const glm::vec3& p : points) {
        const glm::vec3 v = inverse * (p - eye);  // x right, y up, z forward
        const float z = std::max(v.z, 1e-3f);
        const glm::vec2 f{0.5f + v.x / (z * t * aspect) * 0.5f, 0.5f + v.y / (z * t) * 0.5f};
        box.lo = glm::min(box.lo, f);
        box.hi = glm::max(box.hi, f);
    }
    return box;
}

float FovFromTan(float t) { return glm::degrees(2.0f * std::atan(t)); }

glm::quat Tilt(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f)); }

}  // namespace

namespace {

// A rectangle's rows as fractions of the screen's height (bottom, top); none when there is no
// rectangle or it is squeezed under `least` of the height (a landscape window under a portrait
// layout).
std::optional<glm::vec2> Band(const engine::RectTransform* area, glm::vec2 screen, float least) {
    if (!area || screen.y <= 0.0f) return std::nullopt;
    const auto corners = area->WorldCorners();
    float lo = corners[0].y, hi = corners[0].y;
    for (const glm::vec3& c : corners) lo = std::min(lo, c.y), hi = std::max(hi, c.y);
    const glm::vec2 band = glm::clamp(glm::vec2(lo, hi) / screen.y, 0.0f, 1.0f);
    if (band.y - band.x <= least) return std::nullopt;
    return band;
}

}  // namespace

glm::vec2 CameraFraming::PlayArea(glm::vec2 screen) const {
    return Band(playArea.Get(), screen, 0.2f).value_or(glm::vec2(0.0f, 1.0f));
}

glm::vec2 CameraFraming::WinArea(glm::vec2 screen) const {
    if (const auto band = Band(winArea.Get(), screen, 0.1f)) return *band;
    return PlayArea(screen);
}

CameraFraming::Wall CameraFraming::CurrentWall(const GameManager& gm) {
    Wall wall;
    const BuildingSide* side = gm.CurrentSide();
    const engine::GameObject* building = gm.building.Get();
    if (!side || !building) return wall;
    wall.columns = side->sideX;
    wall.rows = side->sideY;
    wall.depth = side->depth;
    wall.building = building->transform().Position();
    wall.playingZ = wall.building.z - gm.PlayingDistance(gm.CurrentSideIndex());
    return wall;
}

CameraFraming::Lens CameraFraming::WallLens(const Wall& wall, glm::vec3 rigPosition, glm::vec2 screen,
                                            glm::vec2 area) const {
    Lens lens;
    if (wall.columns <= 0 || wall.rows <= 0) return lens;
    // The wall as it stands once the building has turned it to the camera: columns centred on
    // the building's axis, rows from half a cell under row 0, its face at half the depth.
    const glm::vec3 base = wall.building;
    const float half = static_cast<float>(wall.columns) * 0.5f;
    const float top = static_cast<float>(wall.rows) - 0.5f;
    const float face = -static_cast<float>(wall.depth) * 0.5f;
    const std::array<glm::vec3, 4> corners = {base + glm::vec3(-half, -0.5f, face), base + glm::vec3(half, -0.5f, face),
                                              base + glm::vec3(-half, top, face), base + glm::vec3(half, top, face)};
    const float aspect = screen.x / std::max(screen.y, 1.0f);
    const glm::quat tilt = Tilt(pitch);
    lens.tilt = pitch;
    const float bandHeight = area.y - area.x;
    const float bandCentre = (area.x + area.y) * 0.5f;
    // The field of view is found at the playing distance, the height where the rig is now.
    glm::vec3 playing = rigPosition;
    playing.z = wall.playingZ;
    float t = std::tan(glm::radians(lens.fieldOfView) * 0.5f);
    const auto settle = [&](glm::vec3 from, bool sizing) {
        for (int i = 0; i < kIterations; ++i) {
            const glm::vec3 eye = from + glm::vec3(0.0f, lens.height, 0.0f);
            const Box box = Project(corners, eye, tilt, FovFromTan(t), aspect);
            const glm::vec2 size = box.hi - box.lo;
            if (sizing && size.x > 0.0f && size.y > 0.0f)
                t *= std::max(size.x / wallShare, size.y / (wallShare * bandHeight));
            // Raising the eye lowers the picture, by the error's share of the view's height there.
            const float error = bandCentre - (box.lo.y + box.hi.y) * 0.5f;
            const float distance = std::max(std::abs(face + base.z - eye.z), 1.0f);
            lens.height -= error * 2.0f * distance * t;
        }
    };
    settle(playing, true);
    settle(rigPosition, false);
    lens.fieldOfView = FovFromTan(t);
    return lens;
}

CameraFraming::Lens CameraFraming::WinLens(const GameManager& gm, glm::vec2 screen, glm::vec2 area) const {
    Lens lens;
    const engine::GameObject* building = gm.building.Get();
    const engine::GameObject* rig = gm.cameraTransform.Get();
    if (!building || !rig) return lens;
    const glm::ivec3 size = gm.Footprint();
    // The box the spinning building sweeps: a cylinder's square around its axis, roof included.
    const float r = 0.5f * std::sqrt(static_cast<float>(size.x * size.x + size.z * size.z));
    const glm::vec3 base = building->transform().Position();
    const float top = static_cast<float>(size.y) + 0.5f;
    std::array<glm::vec3, 8> corners{};
    for (int i = 0; i < 8; ++i)
        corners[static_cast<std::size_t>(i)] =
            base + glm::vec3((i & 1) ? r : -r, (i & 2) ? top : -0.5f, (i & 4) ? r : -r);
    const float aspect = screen.x / std::max(screen.y, 1.0f);
    const glm::vec3 eye = rig->transform().Position();
    const glm::quat rotation = rig->transform().Rotation();
    const float bandHeight = std::max(area.y - area.x, 0.1f);
    const float bandCentre = (area.x + area.y) * 0.5f;
    float t = std::tan(glm::radians(lens.fieldOfView) * 0.5f);
    for (int i = 0; i < 2 * kIterations; ++i) {
        const Box box = Project(corners, eye, rotation * Tilt(lens.tilt), FovFromTan(t), aspect);
        const float wide = 2.0f * std::max(0.5f - box.lo.x, box.hi.x - 0.5f);
        const float high = box.hi.y - box.lo.y;
        if (wide <= 0.0f || high <= 0.0f) break;
        t *= std::max(wide / winShare, high / bandHeight);
        // Looking down by an angle lifts the picture by its tangent's share of the view's height.
        const float error = bandCentre - (box.lo.y + box.hi.y) * 0.5f;
        lens.tilt = std::clamp(lens.tilt + glm::degrees(std::atan(2.0f * error * t)), -30.0f, 30.0f);
    }
    lens.fieldOfView = std::clamp(FovFromTan(t), 10.0f, 90.0f);
    return lens;
}

void CameraFraming::Update() {
    const GameManager* gm = GameManager::instance;
    const engine::GameObject* rig = gm ? gm->cameraTransform.Get() : nullptr;
    if (!gm || !rig || !gm->CurrentSide()) return;
    const glm::vec2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
    const bool won = gm->state == GameState::Win;
    const glm::vec2 area = won ? WinArea(screen) : PlayArea(screen);
    const Lens target =
        won ? WinLens(*gm, screen, area) : WallLens(CurrentWall(*gm), rig->transform().Position(), screen, area);
    if (gm->PlaySerial() != _serial || gm->state == GameState::NotPlaying) {
        // A new level, or the preview: framed at once.
        _serial = gm->PlaySerial();
        _lens = target;
    } else {
        const float ease = won ? kEaseIntoWin : kEaseBetweenWalls;
        const float k = 1.0f - std::exp(-engine::Time::deltaTime() / ease);
        // Settled exactly once near: a camera that moves by a hair redraws the whole picture.
        const auto approach = [k](float& value, float to) {
            value = std::abs(to - value) < 1e-3f ? to : value + (to - value) * k;
        };
        approach(_lens.fieldOfView, target.fieldOfView);
        approach(_lens.tilt, target.tilt);
        // The height follows the rig's glide at once, so the wall does not drift in the frame.
        if (won) approach(_lens.height, target.height);
        else _lens.height = target.height;
    }
    Apply(_lens);
}

void CameraFraming::Apply(const Lens& lens) {
    if (engine::Camera* camera = gameObject().GetComponent<engine::Camera>()) camera->fieldOfView = lens.fieldOfView;
    transform().SetLocalPosition({0.0f, lens.height, 0.0f});
    transform().SetLocalRotation(Tilt(lens.tilt));
}

}  // namespace Manager
