/*
 * Checks the built-in meshes, the sharing of materials between renderers and the gathering of
 * drawable objects into a render list. The mesh tests walk the vertices and triangles themselves,
 * so a new shape in the primitive table is covered without further work. The other tests build a
 * small scene in a test world, change a material or an object's state, then read back what the
 * renderers or the list report. The material library is shared state, so the test that uses it
 * clears it before asking for materials by name.
 */
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/draw/RenderList.h"
#include "engine/scene/Scene.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::PrimitiveType;

TEST(Primitives, AreClosedUnitSizedAndWoundOutwards) {
    for (PrimitiveType type : engine::Primitives::kAll) {
        const auto mesh = engine::Primitives::Get(type);
        SCOPED_TRACE(std::string(engine::Primitives::Name(type)));
        ASSERT_TRUE(mesh);
        // The pointers are compared, so lookup by name and by type must hand out one shared mesh,
        // not two equal ones.
        EXPECT_EQ(mesh, engine::Primitives::Find(engine::Primitives::Name(type)));
        ASSERT_GT(mesh->TriangleCount(), 0u);
        ASSERT_EQ(mesh->indices.size() % 3, 0u);

        const glm::vec3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
        const bool flat = type == PrimitiveType::Quad;
        for (int axis = 0; axis < 3; ++axis) {
            // The quad lies in the plane z = 0, so both its depth bounds are 0 while x and y still
            // span -0.5 to 0.5.
            const bool flatAxis = flat && axis == 2;
            EXPECT_NEAR(lo[axis], flatAxis ? 0.0f : -0.5f, 1e-5f) << "axis " << axis;
            EXPECT_NEAR(hi[axis], flatAxis ? 0.0f : 0.5f, 1e-5f) << "axis " << axis;
        }

        glm::vec3 centroidSum(0.0f);
        for (const auto& v : mesh->vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            centroidSum += v.position;
        }
        // Every triangle has area, faces the way its vertex normals point, and (for the solids)
        // away from the centre.
        for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
            const auto ia = mesh->indices[t], ib = mesh->indices[t + 1], ic = mesh->indices[t + 2];
            // This must come before the lookups below: a failed ASSERT leaves the test, so a bad
            // index is reported instead of being read through.
            ASSERT_LT(std::max({ia, ib, ic}), mesh->vertices.size());
            const auto &a = mesh->vertices[ia], &b = mesh->vertices[ib], &c = mesh->vertices[ic];
            // The cross product follows the winding and its length is twice the triangle's area,
            // so one vector serves the area, normal and outward checks.
            const glm::vec3 faceNormal = glm::cross(b.position - a.position, c.position - a.position);
            ASSERT_GT(glm::length(faceNormal), 1e-7f) << "triangle " << t / 3 << " is degenerate";
            EXPECT_GT(glm::dot(faceNormal, a.normal + b.normal + c.normal), 0.0f) << "triangle " << t / 3;
            if (!flat) {
                const glm::vec3 centre = (a.position + b.position + c.position) / 3.0f;
                // The solids are centred on the origin, so a triangle's own centre doubles as its
                // outward direction. The slightly negative limit allows for rounding.
                EXPECT_GE(glm::dot(faceNormal, centre), -1e-6f) << "triangle " << t / 3 << " faces inwards";
            }
        }
    }
    EXPECT_FALSE(engine::Primitives::Find("Cube"));
    EXPECT_FALSE(engine::Primitives::Find("box"));
}

TEST(Primitives, RoundedBoxKeepsItsFacesFlatAndItsCornersRound) {
    const auto mesh = engine::Primitives::Get(PrimitiveType::RoundedBox);
    int flatFaceCorners = 0;
    for (const auto& v : mesh->vertices) {
        // No vertex pokes out of the rounded shape: distance from the shrunken box is the radius.
        const glm::vec3 anchor = glm::clamp(v.position, glm::vec3(-0.4f), glm::vec3(0.4f));
        // The box reaches 0.5 and its core 0.4, which leaves a radius of 0.1: a vertex at (0.5,
        // 0.2, 0) is clamped to (0.4, 0.2, 0), exactly 0.1 away.
        EXPECT_NEAR(glm::length(v.position - anchor), 0.1f, 1e-5f);
        if (v.normal == glm::vec3(1, 0, 0)) {
            EXPECT_NEAR(v.position.x, 0.5f, 1e-6f);
            ++flatFaceCorners;
        }
    }
    EXPECT_EQ(flatFaceCorners, 4);  // the +x face's flat part is one quad
    // Corners are cut: nothing reaches the cube's corner.
    for (const auto& v : mesh->vertices) EXPECT_LT(glm::length(v.position), std::sqrt(0.75f) - 0.01f);
}

TEST(MeshRenderer, MaterialChangeIsSeenByEveryRendererThatSharesIt) {
    engine::MaterialLibrary::Clear();
    auto world = facadia::test::MakeWorld();
    auto& scene = world->GetScene();

    auto painted = engine::MaterialLibrary::Get("Painted");
    EXPECT_EQ(engine::MaterialLibrary::Get("Painted"), painted);
    auto unpainted = engine::MaterialLibrary::Get("Unpainted");

    auto cell = engine::GameObject::CreateTemplate("Cell");
    cell->AddComponent<engine::MeshFilter>().mesh = engine::Primitives::Get(PrimitiveType::Quad);
    cell->AddComponent<engine::MeshRenderer>().sharedMaterial = painted;

    auto& a = scene.Instantiate(*cell);
    auto& b = scene.Instantiate(*cell);
    auto& c = scene.Instantiate(*cell);
    // This swaps the pointer held by one copy; the material it pointed to is untouched, so a, b
    // and the template still share it.
    c.GetComponent<engine::MeshRenderer>()->sharedMaterial = unpainted;  // only c changes

    const glm::vec4 red(1, 0, 0, 1);
    const auto before = painted->Revision();
    painted->SetColor(red);
    EXPECT_GT(painted->Revision(), before);
    EXPECT_EQ(a.GetComponent<engine::MeshRenderer>()->Color(), red);
    EXPECT_EQ(b.GetComponent<engine::MeshRenderer>()->Color(), red);
    EXPECT_EQ(cell->GetComponent<engine::MeshRenderer>()->Color(), red);
    // White is the colour of a material nobody has painted, which also shows that red did not leak
    // into the other material.
    EXPECT_EQ(c.GetComponent<engine::MeshRenderer>()->Color(), glm::vec4(1.0f));
}

TEST(RenderList, HoldsEnabledRenderersOfActiveObjectsWithMeshes) {
    auto world = facadia::test::MakeWorld();
    auto& scene = world->GetScene();
    auto material = std::make_shared<engine::Material>("Wall", glm::vec4(0, 1, 0, 1));
    const auto make = [&](const char* name, engine::Transform* parent, bool withMesh) -> engine::GameObject& {
        auto& o = scene.CreateObject(name, parent);
        if (withMesh) o.AddComponent<engine::MeshFilter>().mesh = engine::Primitives::Get(PrimitiveType::Box);
        o.AddComponent<engine::MeshRenderer>().sharedMaterial = material;
        return o;
    };
    auto& root = make("Root", nullptr, true);
    root.transform().SetLocalPosition({1, 2, 3});
    auto& child = make("Child", &root.transform(), true);
    child.transform().SetLocalPosition({0, 1, 0});
    make("NoMesh", &root.transform(), false);
    // The renderer is switched off while its object stays active, unlike the hidden pair below,
    // where the object is switched off and its child must drop out with it.
    make("Disabled", &root.transform(), true).GetComponent<engine::MeshRenderer>()->enabled = false;
    auto& hiddenParent = make("Hidden", nullptr, true);
    make("UnderHidden", &hiddenParent.transform(), true);
    hiddenParent.SetActive(false);

    engine::RenderList list;
    list.Collect(scene, {1080, 1920});
    // Root and Child share one mesh and one material, so they form a single entry with two
    // instances.
    ASSERT_EQ(list.meshes.size(), 1u);
    const auto& items = list.meshes[0].instances;
    ASSERT_EQ(items.size(), 2u);
    // Column 3 of a glm matrix holds the translation. The child's (0, 1, 0) is added to the root's
    // (1, 2, 3), giving (1, 3, 3) below.
    EXPECT_EQ(glm::vec3(items[0][3]), glm::vec3(1, 2, 3));
    EXPECT_EQ(glm::vec3(items[1][3]), glm::vec3(1, 3, 3));
    EXPECT_EQ(list.meshes[0].material, material);
}

}  // namespace
