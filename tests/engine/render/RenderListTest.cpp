/*
 * Builds small scenes and checks what the render list collects from them: mesh batches, camera,
 * canvas widgets, particles, trails and world texts. A test places objects through the fixture's
 * world, steps it where time matters, then calls Collect(), which updates the canvases and refills
 * the one shared list. A reference from an earlier call therefore shows the newest contents, not
 * the old ones. Expected positions are screen pixels with y up, a widget's corner 0 at its lower
 * left and corner 2 at its upper right, while widget sizes and offsets are given in canvas units
 * of half a pixel.
 */
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TextMesh.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Occluder.h"
#include "engine/render/Primitives.h"
#include "engine/draw/RenderList.h"
#include "engine/drive/TestInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "../ui/UiFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::PrimitiveType;

class RenderListTest : public facadia::test::UiFixture {
protected:
    RenderListTest() : UiFixture(540, 960) {}

    // Objects of one type get the same mesh from Primitives, and callers pass the same material
    // pointer; batches are told apart by these two, not by the object's name. The returned object
    // lets a caller switch it off again.
    engine::GameObject& MeshObject(const char* name, PrimitiveType type, std::shared_ptr<engine::Material> material,
                                   glm::vec3 at = glm::vec3(0.0f)) {
        auto& o = world->GetScene().CreateObject(name);
        o.transform().SetLocalPosition(at);
        o.AddComponent<engine::MeshFilter>().mesh = engine::Primitives::Get(type);
        o.AddComponent<engine::MeshRenderer>().sharedMaterial = std::move(material);
        return o;
    }
    // The canvases are updated first so that widgets moved or resized since the last step are
    // collected where they now belong. The next call overwrites what the returned reference shows.
    const engine::RenderList& Collect() {
        engine::Canvas::ForceUpdateCanvases();
        list.Collect(world->GetScene(), {540, 960});
        return list;
    }
    engine::RenderList list;
};

TEST_F(RenderListTest, MeshesAreOneBatchPerMeshAndMaterialInFirstSeenOrder) {
    auto plain = std::make_shared<engine::Material>("Plain");
    auto painted = std::make_shared<engine::Material>("Painted");
    // Cells 3, 7 and 11 are painted and the other nine plain. The two kinds alternate, so the
    // counts below hold only if a batch gathers cells that are not neighbours.
    for (int i = 0; i < 12; ++i) MeshObject("Cell", PrimitiveType::Quad, i % 4 == 3 ? painted : plain, {i, 0, 0});
    MeshObject("Gem", PrimitiveType::Sphere, plain);
    // Two ways to be left out, an inactive object and a disabled renderer. Of three spheres one
    // stays, which makes 9 + 3 + 1 = 13 instances.
    MeshObject("Gem", PrimitiveType::Sphere, plain).SetActive(false);
    MeshObject("Gem", PrimitiveType::Sphere, plain).GetComponent<engine::MeshRenderer>()->enabled = false;

    const auto& l = Collect();
    ASSERT_EQ(l.meshes.size(), 3u);
    EXPECT_EQ(l.meshes[0].material, plain);
    EXPECT_EQ(l.meshes[0].instances.size(), 9u);
    EXPECT_EQ(l.meshes[1].material, painted);
    EXPECT_EQ(l.meshes[1].instances.size(), 3u);
    EXPECT_EQ(l.meshes[2].mesh, engine::Primitives::Get(PrimitiveType::Sphere));
    EXPECT_EQ(l.meshes[2].instances.size(), 1u);
    EXPECT_EQ(l.MeshInstanceCount(), 13u);
    // Column 3 of an instance's matrix is its position. The first painted cell is number 3, so it
    // stands at x = 3.
    EXPECT_EQ(glm::vec3(l.meshes[1].instances[0][3]), glm::vec3(3, 0, 0));
    // The scene has no camera, yet its meshes are collected.
    EXPECT_FALSE(l.hasCamera);
}

TEST_F(RenderListTest, WhatLiesWhollyBehindAnOccluderIsLeftOut) {
    // The camera at z = -10 looks at a solid 4 x 4 x 4 box round the origin; unit boxes are placed
    // about it. Seen past the box's edge or in front of it they stay; hidden, they go.
    world->GetScene().CreateObject("Eye").transform().SetLocalPosition({0, 0, -10});
    world->GetScene().Find("Eye")->AddComponent<engine::Camera>();
    auto& solid = world->GetScene().CreateObject("Solid");
    auto& occluder = solid.AddComponent<engine::Occluder>();
    // The box spans -2 to 2 on each axis, so its front face is 8 units from the eye and its back
    // face 12.
    occluder.size = glm::vec3(4.0f);
    // The front face reaches 2 units sideways at distance 8, so the shadow's half width is a
    // quarter of the distance. The cube at x = 2.5, z = 8 starts at distance 17.5, where the
    // shadow reaches 4.375, and its side at 3 is hidden. The cube at x = 4, z = 6 ends at distance
    // 16.5, where the shadow reaches 4.125, and its side at 4.5 shows.
    struct Case {
        const char* what;
        glm::vec3 at;
        bool drawn;
    } const cases[] = {
        {"behind the box", {0, 0, 4}, false},
        {"inside it", {0, 0, 0}, false},
        {"set into its back face", {0, 0, 2}, false},
        {"against its front face", {0, 0, -2.5f}, true},
        {"set into its front face", {0, 0, -2}, true},
        {"in front of it", {0, 0, -5}, true},
        {"behind it but past its edge", {0, 3.5f, 4}, true},
        {"behind it, within the shadow that widens behind it", {2.5f, 0, 8}, false},
        {"behind it, poking out past that shadow", {4, 0, 6}, true},
    };
    auto material = std::make_shared<engine::Material>("Plain");
    for (const Case& c : cases) MeshObject(c.what, PrimitiveType::Box, material, c.at);

    // Collects anew and returns the position of each instance drawn. The cases stand at different
    // places, so a position identifies its case, and nothing moves or rounds it on the way, so
    // exact comparison works.
    const auto visible = [&] {
        Collect();
        std::vector<glm::vec3> at;
        for (const auto& b : list.meshes)
            for (const auto& m : b.instances) at.emplace_back(m[3]);
        return at;
    };
    auto drawn = visible();
    for (const Case& c : cases)
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), c.at), c.drawn ? 1 : 0) << c.what;

    // The box hides from where it stands: moved aside, the cube behind its old place is seen.
    solid.transform().SetLocalPosition({-3.5f, 0, 0});
    // The box now ends at x = -1.5, which puts its shadow's edge near x = -2.6 at z = 4, well
    // clear of the cube that reaches from -0.5 to 0.5.
    drawn = visible();
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), glm::vec3(0, 0, 4)), 1);
    // Put back first, so that the disabled component is the only reason left for everything to be
    // drawn.
    solid.transform().SetLocalPosition({0, 0, 0});
    occluder.enabled = false;
    EXPECT_EQ(visible().size(), std::size(cases)) << "a disabled occluder hides nothing";
    occluder.enabled = true;
    world->GetScene().Find("Eye")->transform().SetLocalPosition({0, 0, 0});
    // All nine are expected, even the cubes now behind the eye: the list leaves things out for
    // being hidden, not for lying outside the view.
    EXPECT_EQ(visible().size(), std::size(cases)) << "from inside the box nothing is hidden";

    // A batch whose every instance is hidden is dropped.
    world->GetScene().Find("Eye")->transform().SetLocalPosition({0, 0, -10});
    // The only sphere, and it stands behind the box, so its batch must be missing altogether
    // rather than present with no instances.
    MeshObject("Gem", PrimitiveType::Sphere, material, {0, 0, 5});
    Collect();
    EXPECT_EQ(list.FindBatch(engine::Primitives::Get(PrimitiveType::Sphere).get(), material.get()), nullptr);
}

TEST_F(RenderListTest, CameraLooksAlongItsForwardAxisAndTheDeepestOneWins) {
    auto& rig = world->GetScene().CreateObject("Rig");
    rig.transform().SetLocalPosition({0, 0, -10});
    auto& camera = rig.AddComponent<engine::Camera>();
    camera.backgroundColor = {0.1f, 0.2f, 0.3f, 1.0f};
    auto& other = world->GetScene().CreateObject("Other").AddComponent<engine::Camera>();
    // Below the rig camera's default depth, so the rig's camera is the one collected. Raised to 1
    // further down, this one takes over.
    other.depth = -1;

    const glm::vec2 screen{540, 960};
    const glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 0}, screen);
    EXPECT_NEAR(centre.x, 270.0f, 0.01f);
    EXPECT_NEAR(centre.y, 480.0f, 0.01f);
    // The z of a screen point is its distance along the view axis, here from -10 to 0. A point
    // behind the camera gets a negative one, as the check with z = -20 shows.
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    // Left-handed: +x is to the right and +y up on screen, seen from -z.
    EXPECT_GT(camera.WorldToScreenPoint({1, 0, 0}, screen).x, 270.0f);
    EXPECT_GT(camera.WorldToScreenPoint({0, 1, 0}, screen).y, 480.0f);
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -20}, screen).z, 0.0f);
    // 60 degrees vertically: a point at the top edge of the view lies tan(30°) * distance up.
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 10.0f * std::tan(glm::radians(30.0f)), 0}, screen).y, 960.0f, 0.05f);

    const auto& l = Collect();
    ASSERT_TRUE(l.hasCamera);
    EXPECT_EQ(l.clearColor, camera.backgroundColor);
    EXPECT_EQ(l.cameraPosition, glm::vec3(0, 0, -10));
    other.depth = 1;
    // Asked of the scene directly; the list collected above still describes the first camera.
    EXPECT_EQ(engine::Camera::Main(world->GetScene()), &other);
}

TEST_F(RenderListTest, WidgetsComeInDrawOrderWithTheirLook) {
    auto& panel = ImageWidget("Panel", {400, 400});
    auto& bar = ImageWidget("Bar", {200, 50}, {0, 100}, &panel.gameObject());
    bar.type = engine::Image::Type::Filled;
    bar.fillMethod = engine::Image::FillMethod::Horizontal;
    bar.SetFillAmount(0.25f);
    auto& label = Widget("Label", {200, 50}, {0, -100}, &panel.gameObject()).gameObject().AddComponent<engine::Text>();
    label.text = "Hello";
    label.fontSize = 30;
    // This widget and the next two must not reach the list: one is fully transparent, one is
    // filled to nothing, and one lies far below the screen. That leaves the panel, the bar and the
    // label.
    ImageWidget("Invisible", {10, 10}).color.a = 0.0f;
    auto& empty = ImageWidget("Empty", {10, 10});
    empty.type = engine::Image::Type::Filled;
    empty.SetFillAmount(0.0f);
    ImageWidget("OffScreen", {100, 100}, {0, -5000});
    auto& group = panel.gameObject().AddComponent<engine::CanvasGroup>();
    // The panel's own colour is opaque, so the group's alpha is all that shows in it: 1 * 0.5.
    group.alpha = 0.5f;

    // A second canvas drawn over the first although it comes earlier in the scene.
    auto& top = world->GetScene().CreateObject("Top");
    // Moves the first root behind the new one, so that scene order alone would draw the new canvas
    // first and only its sorting order can put it last.
    world->GetScene().GetRoot(0).transform().SetSiblingIndex(1);
    top.AddComponent<engine::Canvas>().sortingOrder = 5;
    auto& overlay = top.CreateChild("Overlay");
    engine::RectTransform::Of(overlay).SetSizeDelta({50, 50});
    overlay.AddComponent<engine::Image>();

    const auto& l = Collect();
    ASSERT_EQ(l.canvases.size(), 2u);
    EXPECT_EQ(l.canvases[0].canvas, canvas);
    EXPECT_EQ(l.canvases[1].sortingOrder, 5);
    const auto& widgets = l.canvases[0].widgets;
    ASSERT_EQ(widgets.size(), 3u);
    EXPECT_EQ(widgets[0].object, &panel.gameObject());
    EXPECT_EQ(widgets[0].color.a, 0.5f);
    EXPECT_EQ(widgets[1].object, &bar.gameObject());
    EXPECT_TRUE(widgets[1].filled);
    EXPECT_EQ(widgets[1].fillMethod, engine::Image::FillMethod::Horizontal);
    EXPECT_EQ(widgets[1].fillAmount, 0.25f);
    EXPECT_EQ(widgets[2].kind, engine::UiDraw::Kind::Text);
    EXPECT_EQ(widgets[2].text, "Hello");
    EXPECT_EQ(widgets[2].fontSize, 30);
    // 540 px across a 1080-unit canvas: half a pixel a unit, centred on screen.
    EXPECT_FLOAT_EQ(widgets[0].scale, 0.5f);
    // 400 units are 200 px, so the panel reaches 100 px each way from the centre (270, 480). Its
    // size stays in canvas units.
    facadia::test::ExpectNear(widgets[0].corners[0], {170, 380});
    facadia::test::ExpectNear(widgets[0].corners[2], {370, 580});
    EXPECT_EQ(widgets[0].size, glm::vec2(400, 400));
    ASSERT_EQ(l.canvases[1].widgets.size(), 1u);
}

TEST_F(RenderListTest, DisabledControlsAreGreyedAndMasksClip) {
    auto& live = ImageWidget("Live", {100, 100}, {-300, 0});
    live.gameObject().AddComponent<engine::Button>();
    auto& dead = ImageWidget("Dead", {100, 100}, {300, 0});
    dead.gameObject().AddComponent<engine::Button>().interactable = false;

    auto& view = Widget("View", {200, 200}, {0, 400});
    view.gameObject().AddComponent<engine::RectMask2D>();
    // Wider than the view by 50 units on each side, so it is drawn but needs the clip: 100 px
    // wide, starting at 270 - 50 = 220.
    auto& inside = ImageWidget("Inside", {300, 100}, {0, 0}, &view.gameObject());
    // Its lower edge is 350 units above the view's centre and the view ends at 100, so the mask
    // hides it whole. It would still be on the screen, around y = 880, so the mask must be what
    // drops it.
    auto& outside = ImageWidget("Outside", {100, 100}, {0, 400}, &view.gameObject());

    const auto& l = Collect();
    ASSERT_NE(l.FindWidget(&live.gameObject()), nullptr);
    EXPECT_FALSE(l.FindWidget(&live.gameObject())->disabled);
    EXPECT_EQ(l.FindWidget(&live.gameObject())->color, glm::vec4(1.0f));
    const auto* greyed = l.FindWidget(&dead.gameObject());
    ASSERT_NE(greyed, nullptr);
    EXPECT_TRUE(greyed->disabled);
    // The live button shows that the image's own colour is white, so the greyed one comes out as
    // the tint itself.
    EXPECT_EQ(greyed->color, engine::RenderList::kDisabledTint);

    const auto* clipped = l.FindWidget(&inside.gameObject());
    ASSERT_NE(clipped, nullptr);
    ASSERT_TRUE(clipped->clip.has_value());
    // The view is 200 units (100 px) square around (270, 680).
    EXPECT_NEAR(clipped->clip->x, 220.0f, 0.01f);
    EXPECT_NEAR(clipped->clip->width, 100.0f, 0.01f);
    EXPECT_EQ(l.FindWidget(&outside.gameObject()), nullptr);
    EXPECT_FALSE(l.FindWidget(&live.gameObject())->clip.has_value());
}

TEST_F(RenderListTest, ParticlesFadeTrailsNarrowAndWorldTextIsSized) {
    auto& fx = world->GetScene().CreateObject("Fx");
    auto& particles = fx.AddComponent<engine::ParticleSystem>();
    // Nothing is emitted on its own, so the four particles counted below are those of the Emit
    // call.
    particles.playOnAwake = false;
    particles.startLifetime = 1.0f;
    particles.startColor = {1, 0, 0, 1};
    auto& trail = world->GetScene().CreateObject("Trail").AddComponent<engine::TrailRenderer>();
    trail.time = 1.0f;
    trail.startWidth = 0.6f;
    trail.endWidth = 0.0f;
    auto& label = world->GetScene().CreateObject("Counter").AddComponent<engine::TextMesh>();
    label.text = "3";
    label.characterSize = 0.1f;
    label.fontSize = 60;
    world->Step();
    particles.Emit(4);
    // 500 steps of 1 ms are half the particles' life, hence the alpha of 0.5. The trail's object
    // moves meanwhile, and since its points last a full second, none has expired yet.
    for (int i = 0; i < 500; ++i) {
        trail.transform().SetLocalPosition({static_cast<float>(i) * 0.01f, 0, 0});
        world->Step();
    }

    const auto& l = Collect();
    ASSERT_EQ(l.particles.size(), 4u);
    EXPECT_NEAR(l.particles[0].color.a, 0.5f, 0.01f);
    EXPECT_EQ(l.particles[0].color.r, 1.0f);
    ASSERT_EQ(l.trails.size(), 1u);
    const auto& points = l.trails[0].points;
    ASSERT_GT(points.size(), 2u);
    // The last point is the newest, at the object, and has the start width; older ones are
    // narrower.
    EXPECT_GT(points.back().width, points.front().width);
    EXPECT_NEAR(points.back().width, 0.6f, 0.01f);
    ASSERT_EQ(l.worldTexts.size(), 1u);
    EXPECT_EQ(l.worldTexts[0].text, "3");
    // The size is a tenth of character size times font size: 0.1 * 60 / 10 = 0.6.
    EXPECT_NEAR(l.worldTexts[0].size, 0.6f, 1e-5f);
}

// A control dips while a finger holds it, with everything inside it, and springs back when let go;
// where it takes presses does not move, so a press near its edge still clicks.
TEST_F(RenderListTest, AHeldButtonIsDrawnDippedWithWhatItHoldsAndSpringsBackWhenLetGo) {
    auto& face = ImageWidget("Button", {400, 200}, {0, 0});
    int clicks = 0;
    face.gameObject().AddComponent<engine::Button>().onClick.AddListener([&] { ++clicks; });
    auto& caption = Widget("Caption", {200, 100}, {100, 0}, &face.gameObject()).gameObject().AddComponent<engine::Text>();
    caption.text = "Go";
    auto& dead = ImageWidget("Dead", {100, 100}, {0, 600});
    dead.gameObject().AddComponent<engine::Button>().interactable = false;
    world->Step();
    // 400 x 200 units are 200 x 100 px around the screen's centre (270, 480); the caption's
    // centre is 50 px right of it.
    const auto drawn = [&](const engine::GameObject& o) {
        // Every call collects again, so it shows the current step. The corners are copied out
        // because the next call refills the list, and a widget that is missing gives zeros, which
        // fail the comparison instead of crashing.
        const engine::UiDraw* w = Collect().FindWidget(&o);
        return w ? std::array<glm::vec2, 4>(w->corners) : std::array<glm::vec2, 4>{};
    };
    // Dipped, the button is drawn only 100 * k px to the right of its centre, so for any k below
    // 0.98 this point lies outside the drawing while still inside the area that takes presses.
    const glm::vec2 edge{270.0f + 98.0f, 480.0f};  // inside the button, 2 px from its right side
    const float k = engine::Selectable::kPressedScale;

    engine::TestInput::Pointer(*world, engine::InputEventKind::PointerDown, edge);
    for (int i = 0; i < 100; ++i) world->Step();  // 1 ms steps: the dip (60 ms) is over
    facadia::test::ExpectNear(drawn(face.gameObject())[0], glm::vec2(270, 480) - glm::vec2(100, 50) * k);
    facadia::test::ExpectNear(drawn(face.gameObject())[2], glm::vec2(270, 480) + glm::vec2(100, 50) * k);
    // The caption's lower left corner lies 25 px straight below the button's centre. It shrinks
    // towards that centre, not towards its own, so only the y offset is scaled.
    facadia::test::ExpectNear(drawn(caption.gameObject())[0], glm::vec2(270, 480) + glm::vec2(0, -25) * k);
    EXPECT_NEAR(Collect().FindWidget(&caption.gameObject())->scale, 0.5f * k, 1e-4f) << "its text shrinks with it";

    engine::TestInput::Pointer(*world, engine::InputEventKind::PointerUp, edge);
    // The press and the release both use the edge point, and the release comes after the dip has
    // finished.
    EXPECT_EQ(clicks, 1) << "the press landed where the button takes presses, dipped or not";
    bool overshot = false;
    for (int i = 0; i < 200; ++i) {
        world->Step();
        // The flag stays set once the right side has passed 370 px, its place at rest, by more
        // than rounding; the settled position is checked after the loop.
        overshot = overshot || drawn(face.gameObject())[2].x > 370.0f + 0.01f;
    }
    EXPECT_TRUE(overshot) << "it springs back past its size before it settles";
    facadia::test::ExpectNear(drawn(face.gameObject())[2], {370, 530});
    facadia::test::ExpectNear(drawn(caption.gameObject())[0], {270, 455});

    // A control that cannot be used does not react to the finger.
    engine::TestInput::Pointer(*world, engine::InputEventKind::PointerDown, {270, 780});
    // As long as the working button was held above, so a dip would have shown by now. The corner
    // stays 25 px out from the centre (270, 780).
    for (int i = 0; i < 100; ++i) world->Step();
    facadia::test::ExpectNear(drawn(dead.gameObject())[2], {295, 805});
    engine::TestInput::Pointer(*world, engine::InputEventKind::PointerUp, {270, 780});
}

// The particles of an interface are drawn among its widgets, in canvas units; a homing one keeps
// its colour and lands where it was sent as its life ends.
TEST_F(RenderListTest, InterfaceParticlesAreDrawnAmongTheWidgetsAndHomingOnesLandWhereSent) {
    auto& source = Widget("Burst", {10, 10}, {-200, 0});
    auto& particles = source.gameObject().AddComponent<engine::ParticleSystem>();
    particles.playOnAwake = false;
    particles.startLifetime = 1.0f;
    particles.startSize = 40.0f;
    auto& over = ImageWidget("Over", {100, 100}, {300, 0});
    world->Step();
    particles.Emit(2);
    // Changed after the first two were emitted, and it applies only to those emitted later:
    // particles 0 and 1 stay free and fade, particle 2 homes.
    particles.homing = true;
    // The target is in screen pixels, unlike the source's place and the particle size, which are
    // in canvas units.
    particles.homeTo = {500.0f, 900.0f, 0.0f};
    particles.Emit(1);

    const auto& widgets = Collect().canvases[0].widgets;
    // Three particles and the image; the source itself has nothing to draw.
    ASSERT_EQ(widgets.size(), 4u);
    EXPECT_EQ(widgets[0].kind, engine::UiDraw::Kind::Particle);
    EXPECT_EQ(widgets[3].object, &over.gameObject()) << "a later sibling lies over the particles";
    // Born at the source, (170, 480) on screen, 40 units (20 px) across.
    facadia::test::ExpectNear(widgets[0].corners[0], {160, 470});
    facadia::test::ExpectNear(widgets[0].corners[2], {180, 490});

    for (int i = 0; i < 500; ++i) world->Step();
    const auto& half = Collect().canvases[0].widgets;
    ASSERT_EQ(half.size(), 4u);
    EXPECT_NEAR(half[0].color.a, 0.5f, 0.01f) << "a free particle fades";
    EXPECT_NEAR(half[2].color.a, 1.0f, 1e-6f) << "a homing one does not";
    // The middle of two opposite corners is the particle's centre. Between (170, 480) and (500,
    // 900) half way is (335, 690).
    const glm::vec2 midway = (half[2].corners[0] + half[2].corners[2]) * 0.5f;
    facadia::test::ExpectNear(midway, {335, 690});  // half way at half its life

    // This makes 999 of the 1000 steps of its life, the last moment it can be seen. At an even
    // pace it is then about 0.33 px short in x and 0.42 px in y, which the tolerance of 0.5
    // allows.
    for (int i = 0; i < 499; ++i) world->Step();
    const auto& last = Collect().canvases[0].widgets;
    ASSERT_EQ(last.size(), 4u);
    const glm::vec2 landed = (last[2].corners[0] + last[2].corners[2]) * 0.5f;
    EXPECT_NEAR(landed.x, 500.0f, 0.5f);
    EXPECT_NEAR(landed.y, 900.0f, 0.5f);
    // The thousandth step ends the life of all three, which leaves the image alone.
    world->Step();
    EXPECT_EQ(Collect().canvases[0].widgets.size(), 1u) << "gone when their life ends";
}

}  // namespace
