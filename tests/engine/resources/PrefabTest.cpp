/*
 * Checks that JSON descriptions turn into game object templates, and that errors in them are
 * reported with their place. The fixture registers two game components, since a description can
 * only use types the registry knows. Most tests write a file under a resource root, load it by
 * path and then either instantiate the template in a world or look for a message in the log. Two
 * call ReadPrefab directly and get the error back as a string. The resource cache and the material
 * library are shared between loads, so the order of loading matters in places.
 */
#include "ResourceRoots.h"

#include "engine/json/JsonFields.h"
#include "engine/log/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/PrefabReader.h"
#include "engine/scene/Scene.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

namespace {

using facadia::test::ResourceRoots;

// Game-side components, registered the two ways game code can.
struct Spin : engine::ComponentOf<Spin> {
    float speed = 10.0f;
    glm::vec3 axis{0, 1, 0};
    // Ties JSON keys to members for the registration that passes no function. A key missing from
    // the JSON leaves the member at its default, so axis stays (0, 1, 0) in the brick below.
    static constexpr auto JsonFields() {
        return engine::JsonFieldList(engine::JsonField("speed", &Spin::speed), engine::JsonField("axis", &Spin::axis));
    }
};

// Has no field list, so its registration must bring a function that reads the JSON.
struct Tag : engine::ComponentOf<Tag> {
    std::string label;
};

void RegisterGameComponents() {
    engine::RegisterComponent<Spin>("Spin");
    // The "#" put before the label proves that this function ran. On failure it names only its own
    // field, and the reader adds the place in front: "components[0]: Tag: label: expected a
    // string".
    engine::RegisterComponent<Tag>("Tag", [](Tag& tag, const engine::Json& fields) {
        auto it = fields.find("label");
        if (it == fields.end() || !it->is_string()) return engine::JsonResult::Fail("label: expected a string");
        tag.label = "#" + it->get<std::string>();
        return engine::JsonResult::Ok();
    });
}

// Uses the short forms a description may take. The root has no name, the scale gives only x, one
// colour is a list and the other an object without alpha, and Glow names a mesh on its renderer
// without listing a MeshFilter.
constexpr const char* kBrick = R"({
  "transform": {"position": [0, 0.5, 0], "euler": [0, 90, 0], "scale": {"x": 2}},
  "components": [{"type": "Tag", "label": "brick"}],
  "children": [
    {"name": "Body",
     "components": [{"type": "MeshFilter", "mesh": "RoundedBox"},
                    {"type": "MeshRenderer", "material": "Brick", "color": [0.5, 0.25, 0, 1]},
                    {"type": "Spin", "speed": 45, "enabled": false}]},
    {"name": "Glow", "active": false,
     "components": [{"type": "MeshRenderer", "mesh": "Sphere", "color": {"r": 0, "g": 1, "b": 0}}],
     "children": [{"name": "Spark"}]}
  ]
})";

class Prefabs : public ResourceRoots {
protected:
    void SetUp() override {
        ResourceRoots::SetUp();
        // Must come before any load: a description that names an unregistered type is refused.
        RegisterGameComponents();
    }
};

TEST_F(Prefabs, DescriptionBecomesATemplateThatInstantiateCopies) {
    Write(first, "Prefab/Blocks/blockBrick/blockBrick.prefab.json", kBrick);
    const auto prefab = engine::Resources::Load<engine::GameObject>("Prefab/Blocks/blockBrick/blockBrick");
    ASSERT_TRUE(prefab);
    // The template belongs to no scene; only its copies do.
    EXPECT_EQ(prefab->GetScene(), nullptr);
    // A second load hands out the same template, so a change made to it would reach every later
    // copy.
    EXPECT_EQ(engine::Resources::Load<engine::GameObject>("Prefab/Blocks/blockBrick/blockBrick"), prefab);

    auto world = facadia::test::MakeWorld();
    auto& parent = world->GetScene().CreateObject("BlockParent");
    auto& copy = world->GetScene().Instantiate(*prefab, &parent.transform());
    auto& t = copy.transform();
    // rfind from position 0 tests for a prefix, so the copy's name may carry a suffix. The
    // description gives no name, so this one comes from the file.
    EXPECT_EQ(copy.name.rfind("blockBrick", 0), 0u);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(0, 0.5f, 0));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(t.LocalEulerAngles(), glm::vec3(0, 90, 0), 1e-3f)));
    // The axes left out of the scale stay at 1.
    EXPECT_EQ(t.LocalScale(), glm::vec3(2, 1, 1));
    ASSERT_TRUE(copy.GetComponent<Tag>());
    EXPECT_EQ(copy.GetComponent<Tag>()->label, "#brick");

    auto* body = t.Find("Body");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->gameObject().GetComponent<engine::MeshFilter>()->mesh,
              engine::Primitives::Get(engine::PrimitiveType::RoundedBox));
    const auto* renderer = body->gameObject().GetComponent<engine::MeshRenderer>();
    // A material named in the description is the library's own object, so other users of that name
    // share it.
    EXPECT_EQ(renderer->sharedMaterial, engine::MaterialLibrary::Find("Brick"));
    EXPECT_EQ(renderer->Color(), glm::vec4(0.5f, 0.25f, 0, 1));
    const auto* spin = body->gameObject().GetComponent<Spin>();
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->speed, 45.0f);
    EXPECT_EQ(spin->axis, glm::vec3(0, 1, 0));
    // The enabled key is read for a component even though its own field list does not mention it.
    EXPECT_FALSE(spin->enabled);

    auto* glow = t.Find("Glow");
    ASSERT_TRUE(glow);
    EXPECT_FALSE(glow->gameObject().ActiveSelf());
    EXPECT_TRUE(glow->Find("Spark"));
    const auto& glowRenderer = *glow->gameObject().GetComponent<engine::MeshRenderer>();
    // Naming a mesh on the renderer was enough to give the object a mesh filter.
    EXPECT_EQ(glow->gameObject().GetComponent<engine::MeshFilter>()->mesh, engine::Primitives::Get(engine::PrimitiveType::Sphere));
    // The colour object left out alpha, which is then 1.
    EXPECT_EQ(glowRenderer.Color(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(glowRenderer.sharedMaterial->name, "Glow");  // its own, not in the library
    EXPECT_FALSE(engine::MaterialLibrary::Find("Glow"));
}

TEST_F(Prefabs, NamedMaterialsAreSharedAcrossPrefabsAndCopies) {
    Write(first, "Prefab/Cell.prefab.json",
          R"({"components": [{"type": "MeshRenderer", "mesh": "Quad", "material": "Painted", "color": [1, 1, 1, 1]}]})");
    Write(second, "Prefab/Sponge.prefab.json",
          R"({"components": [{"type": "MeshRenderer", "mesh": "Box", "material": "Painted", "color": [0, 0, 1, 1]}]})");
    const auto cell = engine::Resources::Load<engine::GameObject>("Prefab/Cell");
    // Capturing starts between the two loads. The cell has already given "Painted" its white, so
    // the sponge asking for blue is what triggers the warning.
    engine::LogCapture log;
    const auto sponge = engine::Resources::Load<engine::GameObject>("Prefab/Sponge");
    ASSERT_TRUE(cell && sponge);
    EXPECT_TRUE(log.Contains("material 'Painted' already has its colour", engine::LogLevel::Warning));

    auto world = facadia::test::MakeWorld();
    auto& scene = world->GetScene();
    std::vector<engine::MeshRenderer*> renderers;
    for (int i = 0; i < 3; ++i) renderers.push_back(scene.Instantiate(*cell).GetComponent<engine::MeshRenderer>());
    renderers.push_back(scene.Instantiate(*sponge).GetComponent<engine::MeshRenderer>());

    const glm::vec4 levelColour(0.9f, 0.2f, 0.4f, 1);
    // The colour is set after the copies exist, and three cells and a sponge all show it because
    // they hold the one library material.
    engine::MaterialLibrary::Get("Painted")->SetColor(levelColour);
    for (auto* r : renderers) EXPECT_EQ(r->Color(), levelColour);
}

TEST_F(Prefabs, BadDescriptionsFailWholeAndSayWhere) {
    struct Case {
        const char* label;
        const char* text;
        const char* fragment;
    };
    // Each fragment gives the path from the root to the fault. For the unknown mesh that is the
    // first child, its first component, the component's type, then the key. One bad entry deep in
    // the tree makes the whole load return null.
    const Case cases[] = {
        {"not an object", "[1]", "expected an object, got a list"},
        {"truncated", R"({"name": "x", "children": [)", "parse error"},
        {"unknown type", R"({"components": [{"type": "Rigidbody"}]})", "components[0]: unknown component type 'Rigidbody'"},
        {"missing type", R"({"components": [{"mesh": "Box"}]})", "components[0]: component without a \"type\""},
        {"unknown mesh", R"({"children": [{"components": [{"type": "MeshFilter", "mesh": "Cube"}]}]})",
         "children[0].components[0]: MeshFilter: mesh: unknown primitive 'Cube'"},
        {"bad colour", R"({"components": [{"type": "MeshRenderer", "color": [1, "red", 0]}]})",
         "components[0]: MeshRenderer: color[1]: expected a number"},
        {"bad material", R"({"components": [{"type": "MeshRenderer", "material": 3}]})", "material: expected"},
        {"bad game field", R"({"components": [{"type": "Spin", "speed": "fast"}]})", "components[0]: Spin: speed: expected a number"},
        {"game apply error", R"({"components": [{"type": "Tag"}]})", "components[0]: Tag: label: expected a string"},
        {"bad transform", R"({"transform": {"position": [1, 2]}})", "transform.position: expected 3 numbers"},
        {"children not a list", R"({"children": {"name": "x"}})", "children: expected a list"},
        {"bad active", R"({"children": [{"active": "no"}]})", "children[0].active: expected true or false"},
        {"bad enabled", R"({"components": [{"type": "Spin", "enabled": 0}]})", "components[0].enabled: expected true or false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Write(first, "Prefab/Bad.prefab.json", c.text);
        // Every case reuses one path, so the cache is emptied to make Load read the new text and
        // not answer from an earlier case.
        engine::Resources::ClearCache();
        engine::LogCapture log;
        EXPECT_FALSE(engine::Resources::Load<engine::GameObject>("Prefab/Bad"));
        // On failure the last logged line is printed; the check for an empty log matters because
        // back() on an empty container is undefined.
        EXPECT_TRUE(log.Contains(c.fragment, engine::LogLevel::Error)) << (log.Lines().empty() ? "" : log.Lines().back().text);
    }
}

TEST_F(Prefabs, UnknownKeysAreReportedAndSkipped) {
    engine::LogCapture log;
    std::string error;
    // The name in the JSON wins over the "x" passed in. Unknown keys cost only a warning, with
    // 'top' standing for the outermost object, and the rest is still read.
    const auto prefab = engine::ReadPrefab(R"({"name": "A", "childen": [], "transform": {"rotation": [0, 0, 0]}})", "x", error);
    ASSERT_TRUE(prefab) << error;
    EXPECT_EQ(prefab->name, "A");
    EXPECT_TRUE(log.Contains("ignored key 'childen' at 'top'", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("ignored key 'rotation' at 'transform'", engine::LogLevel::Warning));
}

TEST_F(Prefabs, DeepTreesAreRefusedCleanly) {
    std::string deep;
    // Each round opens an object and a list, so the text nests 40,000 levels deep, enough to
    // exhaust the stack of a reader that recursed without a limit. Nothing is ever closed.
    for (int i = 0; i < 20'000; ++i) deep += R"({"children": [)";
    std::string error;
    EXPECT_FALSE(engine::ReadPrefab(deep, "deep", error));
    // The complaint has to be about depth and not the missing brackets, so the limit must stop
    // reading before the end of the text is reached.
    EXPECT_NE(error.find("nesting deeper"), std::string::npos) << error;
}

}  // namespace
