// The roof, the camera's preview and playing positions, the paint colour and AutoRotate.

#include "PuzzleFixture.h"

#include "game/puzzle/AutoRotate.h"

#include <glm/gtc/epsilon.hpp>

namespace facadia::test {
namespace {

class PresentationTest : public PuzzleFixture {
protected:
    Building::Roof& Roof() { return *gm->roof; }
    // Children being destroyed are left out, because pieces of the previous roof can still hang on
    // the transform until the world has stepped. The rest keep their child order, which the tests
    // rely on when they index the pieces.
    std::vector<engine::Transform*> Pieces() {
        std::vector<engine::Transform*> live;
        engine::Transform& t = Roof().transform();
        for (int i = 0; i < t.ChildCount(); ++i)
            if (!t.GetChild(i).gameObject().IsDestroying()) live.push_back(&t.GetChild(i));
        return live;
    }
    // Rounds to whole degrees and wraps into 0 to 359, so -90 and 270 compare equal and 360
    // becomes 0.
    static float Yaw(const engine::Transform& t) {
        const float y = t.LocalEulerAngles().y;
        return std::fmod(std::round(y) + 360.0f, 360.0f);
    }
};

// Walls alternate width and depth, because a level is refused when opposite walls differ in width.
std::vector<Picture> Footprint(int width, int depth, int rows = 2) {
    return {Plain(width, rows), Plain(depth, rows), Plain(width, rows), Plain(depth, rows)};
}

TEST_F(PresentationTest, TheStandardRoofFitsNinePiecesToTheFootprint) {
    Play(Footprint(5, 3), 1, false);
    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 9u);
    EXPECT_EQ(Roof().transform().LocalPosition(), glm::vec3(0.0f, 2.0f, 0.0f)) << "on top of the rows";
    // The order is four corners, four edges, then the middle. Corners sit at half the footprint,
    // 2.5 and 1.5 for 5 x 3. Edges stretch to the side less one, 5 - 1 = 4 and 3 - 1 = 2, and the
    // middle uses both.
    const struct {
        glm::vec3 position;
        glm::vec3 scale;
        float yaw;
    } expected[] = {
        {{-2.5f, 0, -1.5f}, {1, 1, 1}, 180}, {{-2.5f, 0, 1.5f}, {1, 1, 1}, 270}, {{2.5f, 0, 1.5f}, {1, 1, 1}, 0},
        {{2.5f, 0, -1.5f}, {1, 1, 1}, 90},   {{0, 0, -1.5f}, {4, 1, 1}, 180},   {{2.5f, 0, 0}, {2, 1, 1}, 90},
        {{0, 0, 1.5f}, {4, 1, 1}, 0},        {{-2.5f, 0, 0}, {2, 1, 1}, 270},   {{0, 0, 0}, {4, 1, 2}, 0},
    };
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(glm::all(glm::epsilonEqual(pieces[i]->LocalPosition(), expected[i].position, 1e-5f)));
        EXPECT_TRUE(glm::all(glm::epsilonEqual(pieces[i]->LocalScale(), expected[i].scale, 1e-5f)));
        EXPECT_FLOAT_EQ(Yaw(*pieces[i]), expected[i].yaw);
    }
    EXPECT_EQ(pieces[0]->gameObject().name, "RoofCorner");
    EXPECT_EQ(pieces[4]->gameObject().name, "RoofEdge");
    EXPECT_EQ(pieces[8]->gameObject().name, "RoofMiddle");
}

TEST_F(PresentationTest, AOneByOneFootprintLeavesOnlyTheCorners) {
    Play(Footprint(1, 1), 1, false);
    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 9u);
    // The stretch is the side less one, so a side of 1 gives 0. The edges and the middle still
    // exist as objects but are scaled to nothing.
    for (std::size_t i = 4; i < 9; ++i) EXPECT_EQ(pieces[i]->LocalScale().x, 0.0f);
    EXPECT_EQ(pieces[8]->LocalScale().z, 0.0f);
}

TEST_F(PresentationTest, AReadyMadeRoofReplacesThePiecesOfThePreviousLevel) {
    const auto dir = levels.Path() / "Prefab/Roofs/testDome";
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the prefab is complete on disk
    // before level 2 asks for it.
    std::ofstream(dir / "testDome.prefab.json")
        << R"({"name":"testDome","transform":{"position":[0,0.5,0]},"components":[{"type":"MeshFilter","mesh":"Sphere"}]})";
    Play(Footprint(4, 2), 1, false);
    world->Step();
    WriteLevel("Levels_0", 2, LevelJson(Footprint(4, 2), 0, 0, "Prefab/Roofs/testDome/testDome"));
    gm->Init(2, false);
    // The step lets the nine old pieces go, so that only the ready-made model remains under the
    // roof.
    world->Step();
    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->gameObject().name, "testDome");
    EXPECT_EQ(pieces[0]->LocalPosition(), glm::vec3(0.0f, 0.5f, 0.0f)) << "the model keeps its own placement";
    // Going back to level 1 checks the other direction: the model is removed and the nine pieces
    // are built again.
    gm->Init(1, false);
    world->Step();
    EXPECT_EQ(Pieces().size(), 9u);
}

TEST_F(PresentationTest, TheCameraFramesThePreviewAndEachWallAsConfigured) {
    // 6 wide, 4 deep, 8 high: preview at (0, 4, -33.33) as 4/3 x 25 beats 4 x 6 + 4.
    Play(Footprint(6, 4, 8), 1, false);
    engine::Transform& camera = gm->cameraTransform->transform();
    EXPECT_TRUE(glm::all(glm::epsilonEqual(camera.LocalPosition(), glm::vec3(0.0f, 4.0f, -100.0f / 3.0f), 1e-4f)));
    // A rotation whose w is 1 or -1 is no rotation at all, so the preview looks straight ahead.
    EXPECT_NEAR(std::abs(camera.Rotation().w), 1.0f, 1e-6f);
    // Three times the wall's width plus the depth behind it gives 3 x 6 + 4 = 22 for wall 0 and 3
    // x 4 + 6 = 18 for wall 1. Both are below the minimum of 25, which applies instead.
    EXPECT_FLOAT_EQ(gm->PlayingDistance(0), 25.0f);
    EXPECT_FLOAT_EQ(gm->PlayingDistance(1), 25.0f);
    // A wall 8 wide on a building 4 deep: 3 x 8 + 4 = 28; the preview then is 4 x 8 + 4 = 36.
    Play(Footprint(8, 4, 2), 2, false);
    EXPECT_FLOAT_EQ(gm->PlayingDistance(0), 28.0f);
    EXPECT_FLOAT_EQ(camera.LocalPosition().z, -36.0f);
    // The smallest building never brings the preview nearer than 33.33.
    Play(Footprint(1, 1, 1), 3, false);
    EXPECT_NEAR(camera.LocalPosition().z, -100.0f / 3.0f, 1e-4f);

    // Without the final false, play begins, and the camera moves from the preview at -36 to the
    // playing distance of 28.
    Play(Footprint(8, 4, 2), 2);
    Run(1.0);
    EXPECT_NEAR(camera.LocalPosition().z, -28.0f, 1e-4f);
    // The preview height is half the rows: 1 for 2 rows here, 4 for the 8 rows above.
    EXPECT_FLOAT_EQ(camera.LocalPosition().y, 1.0f) << "the height stays as the preview left it";
}

TEST_F(PresentationTest, TheLevelColourPaintsCellsSpongeAndDrips) {
    gm->SetColors({1.0f, 0.5f, 0.0f, 1.0f});
    EXPECT_EQ(gm->coloredMaterial->Color(), glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(gm->basicSpongeMaterial->Color(), glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
    // Drips get the paint colour times 0.8 in all four channels, so alpha drops from 1 to 0.8 as
    // well.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(gm->dripple->startColor, glm::vec4(0.8f, 0.4f, 0.0f, 0.8f), 1e-6f)));
    // A load picks one of the configured colours.
    Play(Footprint(2, 2), 1, false);
    const auto& colors = Config::GlobalConfig::GamePlay().availableColors;
    // Which colour is picked is not fixed, so the test asks only that it is one of the configured
    // ones.
    const glm::vec4 picked = gm->coloredMaterial->Color();
    EXPECT_TRUE(std::any_of(colors.begin(), colors.end(), [&](const Config::Color& c) { return c.ToVec4() == picked; }));
}

TEST_F(PresentationTest, AutoRotateTurnsAQuarterPerSecondAtNinetyDegrees) {
    engine::GameObject& spinner = world->GetScene().CreateObject("Spinner");
    spinner.AddComponent<Vext::AutoRotate>().rotation = {0.0f, 90.0f, 0.0f};
    world->Step();
    // The start is taken after the first step, which may already have turned the object, so only
    // the following second is measured.
    const glm::quat start = spinner.transform().LocalRotation();
    Run(1.0);
    const glm::quat turned = start * engine::Transform::FromEuler({0.0f, 90.0f, 0.0f});
    EXPECT_NEAR(std::abs(glm::dot(spinner.transform().LocalRotation(), turned)), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace facadia::test
