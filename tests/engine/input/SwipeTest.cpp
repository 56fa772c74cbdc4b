// The one swipe: a stroke the game draws for itself crosses the threshold it was drawn for
// exactly once, in its own direction, whatever that threshold is.

#include "engine/input/Swipe.h"

#include <gtest/gtest.h>

namespace facadia::test {
namespace {

using engine::Swipe;
using engine::SwipeDirection;

TEST(Swipe, AStrokeMakesExactlyOneSwipeForAnyThreshold) {
    const glm::vec2 from(540.0f, 960.0f);
    for (const SwipeDirection direction :
         {SwipeDirection::Left, SwipeDirection::Right, SwipeDirection::Down, SwipeDirection::Up}) {
        for (const float threshold : {0.0f, 1.0f, 30.0f, 55.0f, 90.0f, 400.0f}) {
            SCOPED_TRACE(::testing::Message() << "direction " << static_cast<int>(direction) << ", threshold " << threshold);
            const auto stroke = Swipe::Stroke(from, Swipe::Step(direction), threshold);
            // The drag begins where the event system starts it; that point is the base.
            EXPECT_EQ(stroke[1] - stroke[0], Swipe::Step(direction) * Swipe::kDragStart);
            EXPECT_EQ(Swipe::Read(stroke[1], stroke[2], threshold), direction);
            // A base moved to the swipe's end reads nothing more there.
            EXPECT_EQ(Swipe::Read(stroke[2], stroke[2], threshold), SwipeDirection::None);
        }
    }
}

}  // namespace
}  // namespace facadia::test
