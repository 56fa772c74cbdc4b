/*
 * Checks which points of an image's rect a partial fill covers, by putting one uv point per table
 * row to FillCovers and comparing the result with an answer worked out by hand. The rows don't
 * share an Image, so no fill state carries over from one to the next. The second test drives a
 * single Image through amounts outside 0 to 1, then asks for coverage without making it Filled.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <limits>

namespace facadia::test {
namespace {

using engine::Image;

// uv runs from 0 to 1 with y upwards: a Vertical fill of 0.5 from Bottom covers y = 0.4.
struct FillCase {
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    glm::vec2 uv;
    bool covered;
};

TEST(ImageFill, CoversThePartOfTheRectThatTheFillHasReached) {
    using M = Image::FillMethod;
    // Amounts sit just either side of a point. Clockwise from the top, (0.1, 0.5) lies three
    // quarters round, so 0.74 misses it and 0.76 covers it.
    const FillCase cases[] = {
        {M::Horizontal, Image::Left, true, 0.3f, {0.25f, 0.5f}, true},
        {M::Horizontal, Image::Left, true, 0.3f, {0.35f, 0.5f}, false},
        {M::Horizontal, Image::Right, true, 0.3f, {0.75f, 0.5f}, true},
        {M::Horizontal, Image::Right, true, 0.3f, {0.25f, 0.5f}, false},
        {M::Vertical, Image::Bottom, true, 0.5f, {0.9f, 0.4f}, true},
        // A ring from the top, clockwise: a quarter reaches the right-hand side only.
        {M::Radial360, Image::RadialTop, true, 0.26f, {0.9f, 0.5f}, true},
        {M::Radial360, Image::RadialTop, true, 0.26f, {0.1f, 0.5f}, false},
        {M::Radial360, Image::RadialTop, false, 0.26f, {0.1f, 0.5f}, true},
        {M::Radial360, Image::RadialBottom, true, 0.26f, {0.1f, 0.5f}, true},  // clockwise from 6 to 9
        {M::Radial360, Image::RadialTop, true, 0.74f, {0.1f, 0.5f}, false},
        {M::Radial360, Image::RadialTop, true, 0.76f, {0.1f, 0.5f}, true},
        {M::Radial360, Image::RadialTop, true, 0.0f, {0.5f, 0.9f}, false},
        {M::Radial360, Image::RadialTop, true, 1.0f, {0.49f, 0.9f}, true},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                        << " amount " << c.amount << " at " << c.uv.x << "," << c.uv.y);
        Image image;
        image.type = Image::Type::Filled;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.SetFillAmount(c.amount);
        EXPECT_EQ(image.FillCovers(c.uv), c.covered);
    }
}

TEST(ImageFill, AmountIsClampedAndAnUnfilledImageIsWhole) {
    Image image;
    image.SetFillAmount(1.7f);
    EXPECT_EQ(image.FillAmount(), 1.0f);
    image.SetFillAmount(-0.2f);
    EXPECT_EQ(image.FillAmount(), 0.0f);
    // NaN compares false with both bounds, so a plain clamp would pass it through.
    image.SetFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(image.FillAmount(), 0.0f);
    EXPECT_TRUE(image.FillCovers({0.9f, 0.9f}));  // type Simple ignores the fill
}

}  // namespace
}  // namespace facadia::test
