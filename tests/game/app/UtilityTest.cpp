// The shared helpers of the game: random draws, the delayed-callback routine, vectors, children.

#include "support/TestWorld.h"

#include "game/base/Utility.h"

#include "engine/scene/GameObject.h"
#include "engine/time/SystemClock.h"
#include "engine/scene/Time.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

using Manager::Utility;
using namespace engine;

namespace {

TEST(UtilityTest, RandomStaysInItsHalfOpenRange) {
    Utility::Seed(1234);
    // Equal bounds leave no value in the half-open range, yet the call returns that bound and does
    // not throw; only a lower bound above the upper one throws.
    EXPECT_EQ(Utility::Random(3, 3), 3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(Utility::Random(1), 0);
        const int v = Utility::Random(-2, 3);
        EXPECT_GE(v, -2);
        EXPECT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);  // every value turns up
    // The span from INT32_MIN to INT32_MAX is 2^32 - 1, too wide for a 32-bit int, so the width
    // must be computed in a larger or unsigned type.
    EXPECT_NO_THROW(Utility::Random(INT32_MIN, INT32_MAX));
    EXPECT_THROW(Utility::Random(5, 4), std::invalid_argument);
}

TEST(UtilityTest, AGivenSeedReplaysTheSameDraws) {
    auto draws = [] {
        std::vector<int> v;
        for (int i = 0; i < 20; ++i) v.push_back(Utility::Random(0, 1000));
        return v;
    };
    Utility::Seed(42);
    EXPECT_EQ(Utility::CurrentSeed(), 42u);
    const auto first = draws();
    Utility::Seed(42);
    EXPECT_EQ(draws(), first);
    Utility::Seed(43);
    EXPECT_NE(draws(), first);
}

TEST(UtilityTest, WithoutASeedTheClockSeedsTheGenerator) {
    ManualSystemClock clock(0x0000'1234'0000'5678LL);
    SystemClock::Install(&clock);
    Utility::Seed(std::nullopt);
    const auto fromClock = Utility::CurrentSeed();
    clock.AdvanceSeconds(1);
    Utility::Seed(std::nullopt);
    EXPECT_NE(Utility::CurrentSeed(), fromClock);
    // The clock is a local object, so it has to be uninstalled before the test returns or later
    // readers would hold a dangling pointer.
    SystemClock::Install(nullptr);
}

TEST(UtilityTest, ChangeXReplacesOrAddsToX) {
    struct Case {
        bool additive;
        glm::vec3 expected;
    };
    for (Case c : {Case{false, {5, 2, 3}}, Case{true, {6, 2, 3}}})
        EXPECT_EQ(Utility::ChangeX({1, 2, 3}, 5, c.additive), c.expected);
}

struct Host : ComponentOf<Host> {};

TEST(UtilityTest, DelayedCallsBackOnceAfterItsGameTime) {
    auto world = facadia::test::MakeWorld();
    Host& host = world->GetScene().CreateObject("host").AddComponent<Host>();
    int calls = 0;
    std::int64_t at = 0;
    host.StartRoutine(Utility::Delayed([&] { ++calls; at = Time::frameCount(); }, 0.25f));
    // At 1 ms a frame, 0.25 s falls on frame 250. The other 750 frames show that the routine does
    // not call back again.
    world->RunFrames(1000);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(at, 250);
}

TEST(UtilityTest, DestroyAllChildrenLeavesNoneAfterTheFrame) {
    auto world = facadia::test::MakeWorld();
    GameObject& parent = world->GetScene().CreateObject("parent");
    for (const char* n : {"a", "b", "c"}) parent.CreateChild(n).CreateChild("grandchild");
    Utility::DestroyAllChildren(parent.transform());
    world->Step();
    EXPECT_EQ(parent.transform().ChildCount(), 0);
    // The one root left is the parent itself, so the children and their grandchildren were
    // destroyed and not merely detached to the top of the scene.
    EXPECT_EQ(world->GetScene().RootCount(), 1);
}

}  // namespace
