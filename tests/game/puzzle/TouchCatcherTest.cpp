// Swipes as a finger makes them: pointer events through the event system to the input surface.

#include "PuzzleFixture.h"

#include "game/config/GlobalConfig.h"

#include "engine/input/InputSystem.h"
#include "engine/drive/TestInput.h"
#include "engine/log/Log.h"

namespace facadia::test {
namespace {

using Manager::GameState;

class TouchCatcherTest : public PuzzleFixture {
protected:
    static constexpr glm::vec2 kStart{540.0f, 960.0f};

    void Queue(engine::InputEventKind kind, glm::vec2 at) {
        engine::InputSystem::Ensure(*world).Queue(engine::InputEvent::Pointer(kind, at));
        world->Step();
    }
    /// Down at the start, a first move of 10 pixels left that begins the drag (its base), then
    /// each offset from the start in turn, one event a frame, then up.
    void Drag(const std::vector<glm::vec2>& offsets) {
        Queue(engine::InputEventKind::PointerDown, kStart);
        Queue(engine::InputEventKind::PointerMove, kStart + glm::vec2(-10.0f, 0.0f));
        for (glm::vec2 o : offsets) Queue(engine::InputEventKind::PointerMove, kStart + o);
        Queue(engine::InputEventKind::PointerUp, kStart + (offsets.empty() ? glm::vec2(-10, 0) : offsets.back()));
    }
    int LeftRequests(const engine::LogCapture& log) const {
        int n = 0;
        for (const auto& line : log.Lines()) n += line.text.find("MoveSpongeLeft") != std::string::npos;
        return n;
    }
};

const std::vector<Picture> kWide{{".........", ".........", "....S...."}, {"..", "..", ".S"},
                                 Plain(9, 3), Plain(2, 3)};

TEST_F(TouchCatcherTest, OnlyMovementsBeyondTheThresholdRequestAMove) {
    Play(kWide);
    const struct {
        const char* what;
        float pixels;  // left of the drag's base
        int requests;
    } cases[] = {{"exactly the threshold", 30.0f, 0}, {"one pixel more", 31.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        Drag({{-10.0f - c.pixels, 0.0f}});
        EXPECT_EQ(LeftRequests(log), c.requests);
        Settle();
    }
}

TEST_F(TouchCatcherTest, ADiagonalPastTheThresholdOnBothAxesIsAHorizontalSwipe) {
    Play(kWide);
    Drag({{-10.0f + 40.0f, 40.0f}});
    EXPECT_EQ(SpongeAt(), glm::ivec2(8, 0));
}

TEST_F(TouchCatcherTest, ALongDragInSmallStepsRequestsAMoveEachThresholdFurther) {
    Play(kWide);
    engine::LogCapture log;
    std::vector<glm::vec2> steps;
    for (int px = 1; px <= 95; ++px) steps.push_back({-10.0f - static_cast<float>(px), 0.0f});
    Drag(steps);
    EXPECT_EQ(LeftRequests(log), 3) << "at 31, 62 and 93 pixels";
    // The first started a slide of four cells; the others came while it ran and were dropped.
    Settle();
    EXPECT_EQ(SpongeAt(), glm::ivec2(0, 0));
}

TEST_F(TouchCatcherTest, DragsTurnTheBuildingOnlyOnceTheLevelIsWon) {
    Play({{"#S#"}, {"#S#"}, {"#S#"}, {"#S#"}});
    RunUntil([&] { return gm->state == GameState::Win; });
    Run(2.6);
    ASSERT_TRUE(gm->buildingRotationIsActive);
    // The win panel covers the screen and takes drags; with it put away the surface gets them.
    view->HideWinObject();
    engine::Transform& building = gm->building->transform();
    const glm::quat before = building.LocalRotation();
    // One event of 50 pixels to the right after the drag began.
    Queue(engine::InputEventKind::PointerDown, kStart);
    Queue(engine::InputEventKind::PointerMove, kStart + glm::vec2(10.0f, 0.0f));
    const glm::quat atBegin = building.LocalRotation();
    Queue(engine::InputEventKind::PointerMove, kStart + glm::vec2(60.0f, 0.0f));
    const glm::quat expected = atBegin * engine::Transform::FromEuler({0.0f, -10.0f, 0.0f});
    EXPECT_NEAR(std::abs(glm::dot(building.LocalRotation(), expected)), 1.0f, 1e-5f);
    Queue(engine::InputEventKind::PointerUp, kStart + glm::vec2(60.0f, 0.0f));
    (void)before;
}

TEST_F(TouchCatcherTest, DragsDuringThePreviewAreIgnoredByTheController) {
    Play(kWide, 1, false);
    engine::LogCapture log;
    Drag({{-60.0f, 0.0f}});
    EXPECT_EQ(LeftRequests(log), 1);
    EXPECT_EQ(gm->state, GameState::NotPlaying);
    EXPECT_FALSE(gm->SpongeMoving());
    EXPECT_TRUE(log.Contains("ISPLAYING :::::     false"));
}

TEST_F(TouchCatcherTest, TheTestSwipeHelperReachesTheSurface) {
    Play(kWide);
    engine::TestInput::Drag(*world, kStart, kStart + glm::vec2(0.0f, 200.0f), 10);
    EXPECT_EQ(SpongeAt(), glm::ivec2(4, 2));
}

TEST_F(TouchCatcherTest, TheSwipesTheGameMakesItselfFollowTheTuningsThreshold) {
    // A fetched tuning may raise the threshold past any fixed length: each swipe of the driver
    // (as the scripts, the autoplay and the keys make them) still makes one slide, while a drag
    // short of the new threshold makes none.
    for (const float threshold : {1.0f, 30.0f, 90.0f, 300.0f}) {
        SCOPED_TRACE(::testing::Message() << "threshold " << threshold);
        Play(kWide);
        Config::GlobalConfig::GamePlay().touchCatcherThreshold = threshold;
        Drag({{-10.0f - threshold, 0.0f}});
        Settle();
        EXPECT_EQ(SpongeAt(), glm::ivec2(4, 0)) << "a drag of exactly the threshold";
        Swipe('L');
        Settle();
        EXPECT_EQ(SpongeAt(), glm::ivec2(0, 0));
        Swipe('U');
        Settle();
        EXPECT_EQ(SpongeAt(), glm::ivec2(0, 2));
    }
}

}  // namespace
}  // namespace facadia::test
