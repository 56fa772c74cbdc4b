// The camera frames the wall in play: on every shipped level and each of its walls, at the
// phone's shape and at others, the wall spans 70-85 % of the screen's width (or of the play
// area's height where it is tall) and lies wholly within the play area between the HUD and the
// bottom controls.

#include "PuzzleFixture.h"
#include "ShippedBuildings.h"

#include "game/puzzle/BuildingSide.h"
#include "game/puzzle/CameraFraming.h"
#include "game/puzzle/Cell.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <glm/gtc/quaternion.hpp>

namespace facadia::test {
namespace {

struct Framed {
    glm::vec2 lo{1e9f}, hi{-1e9f};  // the wall's box on screen, fractions of width and height
};

class CameraFramingTest : public PuzzleFixture {
protected:
    engine::Camera& Lens() { return *gm->cameraTransform->GetComponentInChildren<engine::Camera>(); }
    Manager::CameraFraming& Framing() { return *gm->cameraTransform->GetComponentInChildren<Manager::CameraFraming>(); }

    /// Wall `k`'s cells on screen as the camera shows them now.
    Framed OnScreen(int k, glm::vec2 screen) {
        Framed f;
        for (const auto* cell : Side(k).cellContainer->GetComponentsInChildren<Manager::Cell>()) {
            const glm::mat4 m = cell->wall->transform().LocalToWorldMatrix();
            for (const glm::vec2 c : {glm::vec2(-0.5f), glm::vec2(0.5f), glm::vec2(-0.5f, 0.5f), glm::vec2(0.5f, -0.5f)}) {
                const glm::vec3 p = Lens().WorldToScreenPoint(glm::vec3(m * glm::vec4(c, 0.0f, 1.0f)), screen);
                f.lo = glm::min(f.lo, glm::vec2(p) / screen);
                f.hi = glm::max(f.hi, glm::vec2(p) / screen);
            }
        }
        return f;
    }
    /// What is wrong with the framing (empty when nothing is).
    static std::string Judge(const Framed& f, glm::vec2 area) {
        const glm::vec2 size = f.hi - f.lo;
        const float band = area.y - area.x;
        // Sized by the width, or by the play area's height for a tall wall.
        const float share = std::max(size.x, size.y / band);
        if (share < 0.70f || share > 0.85f) return fmt::format("spans {:.2f} of the width, {:.2f} of the play area's height", size.x, size.y / band);
        if (f.lo.y < area.x - 1e-3f || f.hi.y > area.y + 1e-3f) return fmt::format("rows from {:.3f} to {:.3f}, out of the play area {:.3f}-{:.3f}", f.lo.y, f.hi.y, area.x, area.y);
        if (f.lo.x < 0.0f || f.hi.x > 1.0f) return "off the screen's sides";
        return {};
    }
};

TEST_F(CameraFramingTest, EveryWallOfEveryShippedLevelSpansMostOfTheWidthClearOfTheHud) {
    engine::Resources::SetRoots(engine::Resources::DefaultRoots());  // the shipped content only
    engine::Resources::ClearCache();
    std::vector<std::string> failures;
    for (const glm::ivec2 shape : {glm::ivec2(1080, 1920), glm::ivec2(1080, 2340), glm::ivec2(1536, 2048), glm::ivec2(720, 1280)}) {
        engine::Screen::SetSize(shape.x, shape.y);
        const glm::vec2 screen(shape);
        world->Step();  // the interface is laid out for the shape
        const glm::vec2 area = Framing().PlayArea(screen);
        ForEveryShippedBuilding(*world, *gm, [&](const std::string& path) {
            engine::GameObject& rig = *gm->cameraTransform.Get();
            const float height = rig.transform().Position().y;
            for (int k = 0; k < 4; ++k) {
                // Where play puts the building and the rig for wall k.
                gm->building->transform().SetLocalRotation(glm::angleAxis(glm::radians(-90.0f * static_cast<float>(k)), glm::vec3(0, 1, 0)));
                Manager::CameraFraming::Wall wall;
                wall.columns = Side(k).sideX;
                wall.rows = Side(k).sideY;
                wall.depth = Side(k).depth;
                wall.playingZ = -gm->PlayingDistance(k);
                const glm::vec3 at(0.0f, height, wall.playingZ);
                rig.transform().SetLocalPosition(at);
                const auto lens = Framing().WallLens(wall, at, screen, area);
                Lens().fieldOfView = lens.fieldOfView;
                Lens().transform().SetLocalPosition({0.0f, lens.height, 0.0f});
                Lens().transform().SetLocalRotation(glm::angleAxis(glm::radians(lens.tilt), glm::vec3(1, 0, 0)));
                const std::string why = Judge(OnScreen(k, screen), area);
                if (!why.empty()) failures.push_back(fmt::format("{} wall {} at {}x{}: {}", path, k, shape.x, shape.y, why));
            }
        });
        if (failures.size() > 12) break;
    }
    engine::Screen::SetSize(1080, 1920);
    EXPECT_EQ(failures, std::vector<std::string>{});
}

TEST_F(CameraFramingTest, InPlayTheCameraFramesEachWallAsItComesAndTheWholeBuildingWhenWon) {
    const glm::vec2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
    Play({Plain(4, 3), Plain(3, 3), Plain(4, 3), Plain(3, 3)});
    for (int k = 0; k < 4; ++k) {
        RunUntil([&] { return gm->state == Manager::GameState::Playing && gm->CurrentSideIndex() == k; });
        Run(0.5);  // the lens has eased onto the wall
        const std::string why = Judge(OnScreen(k, screen), Framing().PlayArea(screen));
        EXPECT_EQ(why, "") << "wall " << k;
        gm->PaintCurrentSide();
    }
    RunUntil([&] { return gm->state == Manager::GameState::Win; });
    Run(8.0);
    // The spinning building: every wall's cells on screen, on the win panel's stage, above its
    // card and below its title.
    const auto rows = [&](const char* path) {
        const auto corners = world->GetScene().Find(path)->GetComponent<engine::RectTransform>()->WorldCorners();
        return glm::vec2(corners[0].y, corners[1].y) / screen.y;
    };
    const float cardTop = rows("Canvas/Win/Reward").y, titleBottom = rows("Canvas/Win/Header").x;
    Framed building;
    for (int k = 0; k < 4; ++k) {
        const Framed f = OnScreen(k, screen);
        EXPECT_GE(f.lo.x, 0.0f) << k;
        EXPECT_LE(f.hi.x, 1.0f) << k;
        EXPECT_GE(f.lo.y, cardTop) << "wall " << k << " under the card";
        EXPECT_LE(f.hi.y, titleBottom) << "wall " << k << " under the title";
        building.lo = glm::min(building.lo, f.lo);
        building.hi = glm::max(building.hi, f.hi);
    }
    EXPECT_GT(building.hi.y - building.lo.y, 0.5f * (titleBottom - cardTop)) << "the building fills its stage";
}

}  // namespace
}  // namespace facadia::test
