// Two faces of a building in one plane, facing the same way and overlapping, with different
// materials flicker as the building turns (the depth test picks either, pixel by pixel): no
// shipped building has any, and the scene it stands in keeps its pieces out of each other's
// planes.

#include "PuzzleFixture.h"
#include "ShippedBuildings.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <map>

namespace facadia::test {
namespace {

struct Face {
    std::array<glm::vec3, 3> p;
    glm::vec3 normal;
    const engine::Material* material;
    std::string owner;
};

std::vector<Face> Faces(const engine::GameObject& root) {
    std::vector<Face> faces;
    for (const auto* renderer : root.GetComponentsInChildren<engine::MeshRenderer>()) {
        const auto* filter = renderer->gameObject().GetComponent<engine::MeshFilter>();
        if (!filter || !filter->mesh || !renderer->gameObject().ActiveInHierarchy()) continue;
        const glm::mat4 world = renderer->transform().LocalToWorldMatrix();
        const auto& m = *filter->mesh;
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            Face f;
            for (int k = 0; k < 3; ++k)
                f.p[static_cast<std::size_t>(k)] = glm::vec3(world * glm::vec4(m.vertices[m.indices[i + static_cast<std::size_t>(k)]].position, 1.0f));
            const glm::vec3 n = glm::cross(f.p[1] - f.p[0], f.p[2] - f.p[0]);
            if (glm::length(n) < 1e-6f) continue;
            f.normal = glm::normalize(n);
            f.material = renderer->sharedMaterial.get();
            f.owner = renderer->gameObject().name;
            faces.push_back(f);
        }
    }
    return faces;
}

// Whether two triangles of one plane share some area (not only an edge or a corner): no axis of
// either separates them by less than `margin`.
bool Overlap(const Face& a, const Face& b) {
    const glm::vec3 u = glm::normalize(a.p[1] - a.p[0]);
    const glm::vec3 v = glm::cross(a.normal, u);
    const auto flat = [&](const Face& f) {
        std::array<glm::vec2, 3> q;
        for (int k = 0; k < 3; ++k) q[static_cast<std::size_t>(k)] = {glm::dot(f.p[static_cast<std::size_t>(k)], u), glm::dot(f.p[static_cast<std::size_t>(k)], v)};
        return q;
    };
    const auto pa = flat(a), pb = flat(b);
    constexpr float margin = 1e-3f;
    for (const auto* tri : {&pa, &pb})
        for (int e = 0; e < 3; ++e) {
            const glm::vec2 d = (*tri)[static_cast<std::size_t>((e + 1) % 3)] - (*tri)[static_cast<std::size_t>(e)];
            const glm::vec2 axis = glm::normalize(glm::vec2(-d.y, d.x));
            float a0 = 1e9f, a1 = -1e9f, b0 = 1e9f, b1 = -1e9f;
            for (const glm::vec2& p : pa) a0 = std::min(a0, glm::dot(p, axis)), a1 = std::max(a1, glm::dot(p, axis));
            for (const glm::vec2& p : pb) b0 = std::min(b0, glm::dot(p, axis)), b1 = std::max(b1, glm::dot(p, axis));
            if (a1 < b0 + margin || b1 < a0 + margin) return false;
        }
    return true;
}

// "owner / owner in plane ..." for every pair that would flicker.
std::vector<std::string> Flickering(const std::vector<Face>& faces) {
    // Faces by plane: the normal and the offset, rounded, so only neighbours are compared.
    std::map<std::tuple<int, int, int, int>, std::vector<const Face*>> planes;
    for (const Face& f : faces) {
        const glm::ivec3 n = glm::ivec3(glm::round(f.normal * 1000.0f));
        const int d = static_cast<int>(std::lround(glm::dot(f.normal, f.p[0]) * 500.0f));
        planes[{n.x, n.y, n.z, d}].push_back(&f);
    }
    std::vector<std::string> found;
    for (const auto& [key, group] : planes)
        for (std::size_t i = 0; i < group.size(); ++i)
            for (std::size_t j = i + 1; j < group.size(); ++j) {
                const Face& a = *group[i];
                const Face& b = *group[j];
                if (a.material == b.material || glm::dot(a.normal, b.normal) < 0.999f) continue;
                if (std::abs(glm::dot(a.normal, b.p[0] - a.p[0])) > 1e-3f || !Overlap(a, b)) continue;
                found.push_back(fmt::format("{} / {} at ({:.2f} {:.2f} {:.2f})", a.owner, b.owner, a.p[0].x, a.p[0].y, a.p[0].z));
                if (found.size() > 3) return found;
            }
    return found;
}

class BuildingFacesTest : public PuzzleFixture {};

TEST_F(BuildingFacesTest, TheFindingCatchesTwoOverlappingFacesOfDifferentMaterialsInOnePlane) {
    engine::GameObject& root = world->GetScene().CreateObject("Probe");
    auto quad = [&](const char* name, glm::vec3 at, std::shared_ptr<engine::Material> material) {
        engine::GameObject& o = root.CreateChild(name);
        o.transform().SetLocalPosition(at);
        o.AddComponent<engine::MeshFilter>().mesh = engine::Primitives::Get(engine::PrimitiveType::Quad);
        o.AddComponent<engine::MeshRenderer>().sharedMaterial = std::move(material);
    };
    auto red = std::make_shared<engine::Material>("Red"), blue = std::make_shared<engine::Material>("Blue");
    quad("A", {0, 0, 0}, red);
    quad("Beside", {1, 0, 0}, blue);       // meets A along an edge only
    quad("InFront", {0.3f, 0, -0.02f}, blue);  // a plane of its own
    EXPECT_TRUE(Flickering(Faces(root)).empty());
    quad("Over", {0.5f, 0.5f, 0}, blue);
    EXPECT_FALSE(Flickering(Faces(root)).empty());
}

TEST_F(BuildingFacesTest, NoShippedBuildingHasOverlappingFacesOfDifferentMaterialsInOnePlane) {
    engine::Resources::SetRoots(engine::Resources::DefaultRoots());  // the shipped content only
    engine::Resources::ClearCache();
    std::vector<std::string> failures;
    const engine::GameObject* scenery = nullptr;
    for (int i = 0; i < world->GetScene().RootCount(); ++i)
        if (world->GetScene().GetRoot(i).name == "Scenery") scenery = &world->GetScene().GetRoot(i);
    ASSERT_NE(scenery, nullptr);
    const int loaded = ForEveryShippedBuilding(*world, *gm, [&](const std::string& path) {
        std::vector<Face> faces = Faces(*gm->building.Get());
        const std::vector<Face> around = Faces(*scenery);
        faces.insert(faces.end(), around.begin(), around.end());
        for (const std::string& pair : Flickering(faces)) failures.push_back(path + ": " + pair);
    });
    EXPECT_GE(loaded, 140);
    EXPECT_EQ(failures, std::vector<std::string>{});
}

}  // namespace
}  // namespace facadia::test
