/*
 * Checks the placement type Segment on its own, with no game or configuration loaded: ZoneId()
 * hands out the zones in turn and advances ZoneIndex, and IsReady() depends on the text in
 * ResponseZone.
 */
#include "game/config/Segment.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using Config::Segment;

TEST(SegmentTest, ZoneIdRotatesOverTheZones) {
    struct Case {
        std::vector<std::string> zones;
        std::vector<std::string> reads;
    };
    // An empty list must answer "" rather than take a remainder by zero. An empty zone in the
    // middle still uses up its turn, as the last case shows.
    const Case cases[] = {
        {{}, {"", "", ""}},
        {{""}, {"", "", ""}},  // the default: no zone, every time
        {{"a"}, {"a", "a"}},
        {{"a", "b"}, {"a", "b", "a", "b"}},
        {{"a", "", "c"}, {"a", "", "c", "a"}},
    };
    for (const Case& c : cases) {
        Segment segment;
        segment.zones = c.zones;
        for (std::size_t i = 0; i < c.reads.size(); ++i) EXPECT_EQ(segment.ZoneId(), c.reads[i]) << i;
    }
}

TEST(SegmentTest, DefaultHasOneEmptyZoneAndNothingLoaded) {
    Segment segment;
    EXPECT_EQ(segment.reward, 0);
    EXPECT_EQ(segment.zones, std::vector<std::string>{""});
    EXPECT_EQ(segment.ZoneIndex, 0);
    EXPECT_FALSE(segment.IsReady());
}

TEST(SegmentTest, ReadyOnlyWithAResponseZoneThatHasText) {
    Segment segment;
    segment.ResponseZone = "";
    EXPECT_FALSE(segment.IsReady());
    segment.ResponseZone = "zone-7";
    EXPECT_TRUE(segment.IsReady());
    segment.ResponseZone.clear();
    EXPECT_FALSE(segment.IsReady());
}

// Reading at the largest index wraps it to the smallest, so the next remainder starts from a
// negative number. C++ gives -2 for it, which can't be used as an index until 3 is added.
TEST(SegmentTest, RotationSurvivesAnIndexAtEitherEndOfItsRange) {
    Segment segment;
    segment.zones = {"a", "b", "c"};
    segment.ZoneIndex = std::numeric_limits<std::int32_t>::max();  // 2147483647 % 3 == 1
    EXPECT_EQ(segment.ZoneId(), "b");
    EXPECT_EQ(segment.ZoneIndex, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(segment.ZoneId(), "b");  // the non-negative remainder of -2147483648 by 3 is 1
}

}  // namespace
