// What the authored scene gives the renderer: one draw per mesh and material however many cells a
// wall has, the camera of the rig, and the canvas with its widgets in draw order.

#include "game/puzzle/BuildingSide.h"
#include "game/puzzle/Cell.h"
#include "game/puzzle/WetPaint.h"
#include "PuzzleFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Occluder.h"
#include "engine/render/Primitives.h"
#include "engine/draw/RenderList.h"

namespace {

using facadia::test::Picture;
using facadia::test::Plain;

class SceneRenderListTest : public facadia::test::PuzzleFixture {
protected:
    const engine::RenderList& Collect() {
        engine::Canvas::ForceUpdateCanvases();
        list.Collect(world->GetScene(), {1080, 1920});
        return list;
    }
    const engine::MeshBatch* Batch(engine::PrimitiveType mesh, const std::shared_ptr<engine::Material>& material) {
        return list.FindBatch(engine::Primitives::Get(mesh).get(), material.get());
    }
    engine::Occluder* Solid() { return world->GetScene().Find("Building/Roof")->GetComponent<engine::Occluder>(); }
    engine::RenderList list;
};

TEST_F(SceneRenderListTest, EveryWallOfCellsIsOneDrawPerMaterial) {
    Play({Plain(6, 5), Plain(3, 5), Plain(6, 5), Plain(3, 5)});
    // Every cell counted, the walls out of sight too, once the paint has settled.
    Solid()->enabled = false;
    Run(Manager::WetPaint::kSettleSeconds);
    const auto& l = Collect();
    ASSERT_TRUE(l.hasCamera);
    EXPECT_EQ(l.cameraPosition, gm->cameraTransform->GetComponentInChildren<engine::Camera>()->transform().Position());
    // The start cell is painted at once; the other 89 cells share the unpainted batch.
    const auto* unpainted = Batch(engine::PrimitiveType::Quad, gm->unPaintedMaterial);
    const auto* painted = Batch(engine::PrimitiveType::Quad, gm->coloredMaterial);
    ASSERT_NE(unpainted, nullptr);
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(unpainted->instances.size(), 89u);
    EXPECT_EQ(painted->instances.size(), 1u);

    Move('R');
    Settle();
    Run(Manager::WetPaint::kSettleSeconds);
    Collect();
    EXPECT_EQ(Batch(engine::PrimitiveType::Quad, gm->coloredMaterial)->instances.size(), 6u);
    EXPECT_EQ(Batch(engine::PrimitiveType::Quad, gm->unPaintedMaterial)->instances.size(), 84u);
    // No pair of mesh and material appears twice.
    for (std::size_t i = 0; i < l.meshes.size(); ++i)
        for (std::size_t j = i + 1; j < l.meshes.size(); ++j)
            EXPECT_FALSE(l.meshes[i].mesh == l.meshes[j].mesh && l.meshes[i].material == l.meshes[j].material);
    // Cells, roof pieces, gems, the sponge's paint, the lawn, sky and plinth: a handful of draws,
    // not one per object.
    EXPECT_LE(l.meshes.size(), 15u);
}

TEST_F(SceneRenderListTest, UnderTheStandardRoofTheBuildingHidesWhatIsInsideAndBehindIt) {
    Play({Plain(6, 5), Plain(3, 5), Plain(6, 5), Plain(3, 5)});
    ASSERT_TRUE(Solid()->enabled);
    // The camera faces the first wall: its 30 cells are drawn, the far wall's are not, and of the
    // side walls, seen edge on, no more than their nearest column.
    const auto cells = [&] {
        std::size_t n = 0;
        for (const auto& material : {gm->coloredMaterial, gm->unPaintedMaterial, gm->wetPaint->Step(0)})
            if (const auto* b = Batch(engine::PrimitiveType::Quad, material)) n += b->instances.size();
        return n;
    };
    Collect();
    const std::size_t seen = cells();
    EXPECT_GE(seen, 30u);
    EXPECT_LE(seen, 30u + 2u * 5u);
    // The roof stands on the building, outside it: its near edge at least is drawn.
    std::size_t edges = 0;
    for (const auto& b : list.meshes)
        if (b.mesh == engine::Primitives::Get(engine::PrimitiveType::Wedge)) edges += b.instances.size();
    EXPECT_GE(edges, 1u);

    // A ready-made roof may leave the top open: then the building hides nothing.
    gm->roof->Init(6, 5, 3, "Prefab/Roofs/roofDome/roofDome");
    EXPECT_FALSE(Solid()->enabled);
    Collect();
    EXPECT_EQ(cells(), 90u);
}

TEST_F(SceneRenderListTest, TheCanvasDrawsItsVisibleWidgetsInSceneOrder) {
    Play({Plain(4, 3), Plain(2, 3), Plain(4, 3), Plain(2, 3)}, 1, false);
    const auto& l = Collect();
    ASSERT_FALSE(l.canvases.empty());
    const engine::CanvasDraw* main = nullptr;
    for (const auto& c : l.canvases)
        if (c.canvas->gameObject().name == "Canvas") main = &c;
    ASSERT_NE(main, nullptr);
    // The invisible input surface and the closed lose panel draw nothing; the level caption and
    // the play button do, in the order of the scene.
    EXPECT_EQ(l.FindWidget(world->GetScene().Find("Canvas/TouchSurface")), nullptr);
    EXPECT_EQ(l.FindWidget(view->youLosePanel.Get()), nullptr);
    const auto* play = l.FindWidget(view->playBtn.Get());
    const auto* caption = l.FindWidget(&view->levelText->gameObject());
    ASSERT_NE(play, nullptr);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, view->levelText->text);
    EXPECT_NE(play->sprite, nullptr);
    // Widgets are drawn where the pointer finds them.
    const glm::vec3 centre = view->playBtn->GetComponent<engine::RectTransform>()->WorldCenter();
    EXPECT_NEAR((play->corners[0].x + play->corners[2].x) * 0.5f, centre.x, 0.5f);
    EXPECT_NEAR((play->corners[0].y + play->corners[2].y) * 0.5f, centre.y, 0.5f);
    // Draw order is scene order: whatever comes first in the canvas is drawn first.
    const auto& widgets = main->widgets;
    for (std::size_t i = 1; i < widgets.size(); ++i) {
        const auto* a = &widgets[i - 1].object->transform();
        const auto* b = &widgets[i].object->transform();
        if (a == b) continue;
        std::vector<int> pa, pb;
        for (const auto* t = a; t; t = t->Parent()) pa.insert(pa.begin(), t->GetSiblingIndex());
        for (const auto* t = b; t; t = t->Parent()) pb.insert(pb.begin(), t->GetSiblingIndex());
        EXPECT_LT(pa, pb) << widgets[i - 1].object->name << " before " << widgets[i].object->name;
    }

    // The building is in front of the camera and on screen.
    const auto* camera = engine::Camera::Main(world->GetScene());
    ASSERT_NE(camera, nullptr);
    const glm::vec3 building = camera->WorldToScreenPoint(gm->building->transform().Position(), {1080, 1920});
    EXPECT_GT(building.z, 0.0f);
    EXPECT_GT(building.x, 0.0f);
    EXPECT_LT(building.x, 1080.0f);
    EXPECT_GT(building.y, 0.0f);
    EXPECT_LT(building.y, 1920.0f);
}

// Fresh paint shines and settles: each cell painted is wet at once and steps through the wet
// materials on exact ticks to the paint itself, every step in the paint's colour with less sheen,
// the wall still a handful of draws.
TEST_F(SceneRenderListTest, FreshPaintShinesThenSettlesOnExactTicksInAFewSharedSteps) {
    using Manager::WetPaint;
    Play({Plain(6, 2), Plain(3, 2), Plain(6, 2), Plain(3, 2)});
    Run(WetPaint::kSettleSeconds);
    Move('R');  // paints the row cell by cell
    Settle();
    std::vector<const engine::Material*> seen;
    const Manager::Cell& last = Side(0).CellAt(5, 0);
    for (int frame = 0; frame < facadia::test::FramesFor(WetPaint::kSettleSeconds + 0.01); ++frame) {
        const engine::Material* now = last.wall->sharedMaterial.get();
        if (seen.empty() || seen.back() != now) seen.push_back(now);
        Frame();
    }
    std::vector<const engine::Material*> expected;
    for (int i = 0; i < WetPaint::kSteps; ++i) expected.push_back(gm->wetPaint->Step(i).get());
    expected.push_back(gm->coloredMaterial.get());
    EXPECT_EQ(seen, expected);
    for (int i = 0; i < WetPaint::kSteps; ++i) {
        EXPECT_EQ(gm->wetPaint->Step(i)->Color(), gm->coloredMaterial->Color()) << i;
        EXPECT_EQ(gm->wetPaint->Step(i)->MainTexture(), gm->coloredMaterial->MainTexture()) << i;
        if (i > 0) {
            EXPECT_LT(gm->wetPaint->Step(i)->Sheen(), gm->wetPaint->Step(i - 1)->Sheen()) << i;
        }
    }
    EXPECT_EQ(gm->coloredMaterial->Sheen(), 0.0f);
    EXPECT_EQ(gm->wetPaint->WetCount(), 0);
}

}  // namespace
