// Objects and their lifecycle: awake, start, update, activation, copies, destruction, weak
// handles, persistence across unloads, exceptions in callbacks.

#include "support/Recorder.h"
#include "support/TestWorld.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;
using facadia::test::Journal;
using facadia::test::MakeWorld;
using facadia::test::Recorder;
using ::testing::ElementsAre;

namespace {

struct SceneTest : ::testing::Test {
    Journal journal;  // first: the world's teardown still writes into it
    std::unique_ptr<World> world = MakeWorld();
    Scene& scene = world->GetScene();
};

TEST_F(SceneTest, AwakeOnAddStartBeforeFirstUpdateThenUpdateEveryFrame) {
    GameObject& a = scene.CreateObject("a");
    Recorder& r = a.AddComponent<Recorder>(&journal);
    // Without this flag the recorder still counts its updates but leaves them out of the journal,
    // as the other tests here rely on.
    r.logUpdates = true;
    EXPECT_THAT(journal, ElementsAre("a.Awake"));
    world->Step();
    world->Step();
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.Start", "a.Update", "a.Update"));
}

TEST_F(SceneTest, ComponentAddedDuringAFrameStartsOnTheNextOne) {
    struct Spawner : ComponentOf<Spawner> {
        Journal* journal = nullptr;
        Recorder* spawned = nullptr;
        void Update() override {
            // Runs in the middle of the first frame's updates: the new component wakes at once,
            // but its Start and first Update wait for the next frame. The null check makes this
            // happen once.
            if (!spawned) spawned = &gameObject().AddComponent<Recorder>(journal);
        }
    };
    GameObject& a = scene.CreateObject("a");
    Spawner& s = a.AddComponent<Spawner>();
    s.journal = &journal;
    world->Step();
    ASSERT_NE(s.spawned, nullptr);
    EXPECT_EQ(s.spawned->updates, 0);
    EXPECT_THAT(journal, ElementsAre("a.Awake"));
    world->Step();
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.Start"));
    EXPECT_EQ(s.spawned->updates, 1);
}

TEST_F(SceneTest, InactiveObjectAwakesWhenFirstActivatedAndSkipsTheFrameMeanwhile) {
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = parent.CreateChild("child");
    // Turns off the whole subtree, though the child's own flag stays true. A component added below
    // it does not wake yet.
    parent.SetActive(false);
    Recorder& r = child.AddComponent<Recorder>(&journal);
    world->Step();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());

    // Awake runs inside SetActive, without waiting for a frame; Start still comes with the next
    // Step.
    parent.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("child.Awake"));
    world->Step();
    EXPECT_THAT(journal, ElementsAre("child.Awake", "child.Start"));
    EXPECT_EQ(r.updates, 1);

    parent.SetActive(false);
    world->Step();
    EXPECT_EQ(r.updates, 1);
    parent.SetActive(true);  // awoken once only
    EXPECT_THAT(journal, ElementsAre("child.Awake", "child.Start"));
}

TEST_F(SceneTest, DisabledComponentGetsNoUpdate) {
    Recorder& r = scene.CreateObject("a").AddComponent<Recorder>(&journal);
    // Awake has already run in AddComponent; disabling holds back Start as well as Update until
    // enabled is true again.
    r.enabled = false;
    world->RunFrames(3);
    EXPECT_EQ(r.updates, 0);
    EXPECT_THAT(journal, ElementsAre("a.Awake"));
    r.enabled = true;
    world->Step();
    EXPECT_EQ(r.updates, 1);
}

TEST_F(SceneTest, PauseAndQuitReachEveryActiveComponent) {
    scene.CreateObject("a").AddComponent<Recorder>(&journal);
    GameObject& off = scene.CreateObject("off");
    // Switched off before the component is added, so it never wakes, and neither pause nor quit
    // reaches it.
    off.SetActive(false);
    off.AddComponent<Recorder>(&journal);
    world->Step();
    world->Pause(true);
    world->Pause(false);
    world->Quit();
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.Start", "a.Pause(true)", "a.Pause(false)", "a.Quit"));
    EXPECT_TRUE(world->QuitRequested());
}

TEST_F(SceneTest, DestructionHappensAtTheEndOfTheFrame) {
    struct SelfDestruct : ComponentOf<SelfDestruct> {
        int updatesAfterDestroy = 0;
        bool asked = false;
        void Update() override {
            if (asked) ++updatesAfterDestroy;
            asked = true;
            // Marks the object and returns, so the rest of this Update may go on using it. The
            // removal comes at the end of the frame.
            gameObject().GetScene()->Destroy(gameObject());
            // still fully usable until the frame ends
            EXPECT_TRUE(gameObject().IsDestroying());
            EXPECT_EQ(gameObject().name, "a");
        }
    };
    GameObject& a = scene.CreateObject("a");
    Ref<GameObject> weak(a);
    a.AddComponent<Recorder>(&journal);
    SelfDestruct& s = a.AddComponent<SelfDestruct>();
    Ref<SelfDestruct> weakComponent(s);
    world->Step();
    // A Ref does not keep its target alive; it turns false once the target is destroyed, so it can
    // be tested after the frame.
    EXPECT_FALSE(weak);
    EXPECT_FALSE(weakComponent);
    EXPECT_EQ(scene.RootCount(), 0);
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.Start", "a.OnDestroy"));
}

TEST_F(SceneTest, DestroyingChildrenByIndexReachesEveryChild) {
    GameObject& parent = scene.CreateObject("parent");
    std::vector<Ref<GameObject>> children;
    for (const char* n : {"c0", "c1", "c2"}) children.emplace_back(parent.CreateChild(n));
    // Works because Destroy leaves the list alone until the frame ends. If children left at once,
    // i = 0 would remove c0, c1 would move to index 0, i = 1 would remove c2, and c1 would
    // survive.
    for (int i = 0; i < parent.transform().ChildCount(); ++i)
        scene.Destroy(parent.transform().GetChild(i).gameObject());
    EXPECT_EQ(parent.transform().ChildCount(), 3);
    world->Step();
    EXPECT_EQ(parent.transform().ChildCount(), 0);
    for (auto& c : children) EXPECT_FALSE(c);
}

TEST_F(SceneTest, DestroyingAComponentLeavesItsObject) {
    GameObject& a = scene.CreateObject("a");
    Recorder& r = a.AddComponent<Recorder>(&journal);
    // Asked for before the first frame, yet the component still gets its Start in that frame, and
    // one OnDestroy at its end despite the two calls.
    scene.Destroy(r);
    scene.Destroy(r);  // twice is harmless
    world->Step();
    EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.Start", "a.OnDestroy"));  // it lives out the frame
}

// A lookup by type answers from what it learnt about each component type: asked again, and on
// other objects, it still finds a base or an interface (at its own place in the object) on the
// types that have it and nothing on the types that do not.
TEST_F(SceneTest, ComponentsAreFoundByTheirBasesAndInterfacesAsOftenAsAsked) {
    // Does not derive from Component, so finding it means a cast across to another base of the
    // same object.
    struct Pressable {
        virtual ~Pressable() = default;
        int presses = 0;
    };
    struct Plain : ComponentOf<Plain> {};
    struct Base : ComponentOf<Base> {};
    struct Derived : ComponentOf<Derived, Base> {};
    // Pressable is the second base, so its part of a Knob starts at a different address from the
    // Knob itself. A lookup that kept the component's own address would return a wrong pointer.
    struct Knob : ComponentOf<Knob>, Pressable {};
    GameObject& first = scene.CreateObject("first");
    GameObject& second = scene.CreateObject("second");
    for (int round = 0; round < 3; ++round) {
        for (GameObject* o : {&first, &second}) {
            SCOPED_TRACE(o->name + " round " + std::to_string(round));
            // Components go on in the first round only, so the later rounds repeat the same
            // questions on unchanged objects.
            if (round == 0) {
                o->AddComponent<Plain>();
                o->AddComponent<Derived>();
                o->AddComponent<Knob>();
            }
            // Components() keeps the order of adding: Plain is 0, Derived 1 and Knob 2. Going by
            // index gets the expected pointers without the lookup under test.
            Derived* derived = dynamic_cast<Derived*>(o->Components()[1].get());
            Knob* knob = dynamic_cast<Knob*>(o->Components()[2].get());
            EXPECT_EQ(o->GetComponent<Base>(), derived);
            EXPECT_EQ(o->GetComponent<Derived>(), derived);
            EXPECT_EQ(o->GetComponent<Pressable>(), static_cast<Pressable*>(knob));
            // Compared as void* because comparing typed pointers would convert knob to its
            // Pressable part and hide the difference in address.
            EXPECT_NE(static_cast<void*>(o->GetComponent<Pressable>()), static_cast<void*>(knob));
            EXPECT_EQ(o->GetComponent<Component>(), o->Components()[0].get());
            EXPECT_EQ(o->GetComponentsInChildren<Base>(), std::vector<Base*>{derived});
            EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
        }
    }
}

TEST_F(SceneTest, ChildrenByIndexTypeAndSiblingOrder) {
    GameObject& root = scene.CreateObject("root");
    GameObject& a = root.CreateChild("a");
    GameObject& b = root.CreateChild("b");
    GameObject& deep = b.CreateChild("deep");
    deep.AddComponent<Recorder>(&journal);
    EXPECT_EQ(root.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), deep.GetComponent<Recorder>());
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 1u);
    // Makes deep inactive through its parent. Searches downwards then skip it unless passed true,
    // while GetComponentInParent still finds it, starting from the object itself.
    b.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root.GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(deep.GetComponentInParent<Recorder>(), deep.GetComponent<Recorder>());

    b.transform().SetAsFirstSibling();
    EXPECT_EQ(&root.transform().GetChild(0), &b.transform());
    EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
    EXPECT_EQ(scene.Find("root/b/deep"), &deep);
    EXPECT_EQ(scene.Find("root/missing"), nullptr);
    EXPECT_TRUE(deep.transform().IsChildOf(root.transform()));
}

// A component that points at another object of its own tree, to check references are remapped.
struct Pointer : ComponentOf<Pointer> {
    Ref<GameObject> target;
    Ref<GameObject> outside;
    int value = 0;
    // Cloning copies the fields as they are, so target would still point into the source tree.
    // Remap answers the matching object in the copy, and gives back a reference to something
    // outside the cloned tree unchanged.
    void OnCloned(const CloneMap& map) override {
        target = map.Remap(target);
        outside = map.Remap(outside);
    }
};

TEST_F(SceneTest, InstantiateCopiesATemplateUnderAParentAndRemapsReferencesIntoTheCopy) {
    GameObject& parent = scene.CreateObject("parent");
    GameObject& elsewhere = scene.CreateObject("elsewhere");
    // The template belongs to this pointer and not to the scene, so its components get neither
    // Awake nor Start.
    auto prefab = GameObject::CreateTemplate("Item");
    prefab->transform().SetLocalPosition({1, 2, 3});
    GameObject& icon = prefab->CreateChild("Icon");
    icon.AddComponent<Recorder>(&journal);
    Pointer& p = prefab->AddComponent<Pointer>();
    p.target = Ref<GameObject>(icon);
    p.outside = Ref<GameObject>(elsewhere);
    p.value = 7;
    EXPECT_TRUE(journal.empty());  // templates never wake

    // The copy joins the scene under an active parent, so its components wake before this returns.
    // Its local position is kept, now relative to parent.
    GameObject& copy = scene.Instantiate(*prefab, &parent.transform());
    EXPECT_THAT(journal, ElementsAre("Icon.Awake"));
    EXPECT_EQ(copy.transform().Parent(), &parent.transform());
    EXPECT_EQ(copy.transform().LocalPosition(), glm::vec3(1, 2, 3));
    Pointer* cp = copy.GetComponent<Pointer>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->value, 7);
    EXPECT_EQ(cp->target.Get(), copy.transform().Find("Icon") ? &copy.transform().Find("Icon")->gameObject() : nullptr);
    EXPECT_NE(cp->target.Get(), &icon);
    EXPECT_EQ(cp->outside.Get(), &elsewhere);

    prefab.reset();  // the copy does not depend on its template
    world->Step();
    EXPECT_THAT(journal, ElementsAre("Icon.Awake", "Icon.Start"));
}

TEST_F(SceneTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    struct Thrower : ComponentOf<Thrower> {
        // Throws in each frame, so two frames log two errors: a failing component is not switched
        // off after the first.
        void Update() override { throw std::runtime_error("boom"); }
    };
    LogCapture log;
    scene.CreateObject("bad").AddComponent<Thrower>();
    Recorder& after = scene.CreateObject("good").AddComponent<Recorder>(&journal);
    world->RunFrames(2);
    EXPECT_EQ(after.updates, 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("boom", LogLevel::Error));
    EXPECT_TRUE(log.Contains("'bad'", LogLevel::Error));
}

TEST_F(SceneTest, UnloadKeepsPersistentObjects) {
    GameObject& kept = scene.CreateObject("kept");
    // Persistence is set on the root alone, and the child with its recorder is kept along with it.
    kept.CreateChild("child").AddComponent<Recorder>(&journal);
    scene.DontDestroyOnLoad(kept);
    Ref<GameObject> gone(scene.CreateObject("level"));
    scene.Unload();
    world->Step();
    EXPECT_FALSE(gone);
    ASSERT_EQ(scene.RootCount(), 1);
    EXPECT_EQ(scene.GetRoot(0).name, "kept");
    EXPECT_EQ(scene.Find("kept/child")->GetComponent<Recorder>()->updates, 1);
}

TEST(WorldTest, TearingDownAWorldDestroysEverythingAndLeavesNoCurrentWorld) {
    Journal journal;
    // Declared outside the block, like journal, so both outlive the world: its teardown writes
    // a.OnDestroy, and weak is checked afterwards.
    Ref<GameObject> weak;
    {
        auto world = MakeWorld();
        EXPECT_EQ(World::Current(), world.get());
        GameObject& a = world->GetScene().CreateObject("a");
        // Protects against Unload but not against the end of the world itself.
        world->GetScene().DontDestroyOnLoad(a);
        a.AddComponent<Recorder>(&journal);
        weak = Ref<GameObject>(a);
        world->Step();
    }
    EXPECT_FALSE(weak);
    EXPECT_EQ(World::Current(), nullptr);
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.Start", "a.OnDestroy"));

    auto fresh = MakeWorld();  // a second world starts from nothing
    EXPECT_EQ(fresh->GetScene().RootCount(), 0);
    EXPECT_EQ(fresh->Clock().frame, 0);
}

}  // namespace

namespace {

TEST(WorldTest, ReplacingAWorldLeavesTheNewOneCurrent) {
    auto world = MakeWorld();
    // The assignment destroys the old world when the new one is already current, so that teardown
    // must not clear Current().
    world = MakeWorld();  // the new world is made before the old one ends
    EXPECT_EQ(World::Current(), world.get());
    auto inner = MakeWorld();
    world.reset();  // an older world ends while a newer one lives
    EXPECT_EQ(World::Current(), inner.get());
    // Ending the newest world leaves none current, as the older one has already gone.
    inner.reset();
    EXPECT_EQ(World::Current(), nullptr);
}

}  // namespace
