// The sprite pages and the font's band in one of them: the glyphs are drawn from the page the
// canvas's pictures come from, so no picture may be packed where the glyphs go.

#include "platform/gl/FontAtlas.h"
#include "platform/gl/SpriteAtlas.h"

#include "support/GlContextTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

using facadia::gl::FontAtlas;
using facadia::gl::SpriteAtlas;

using AtlasTest = facadia::test::GlContextTest;

TEST_F(AtlasTest, PicturesAreNeverPackedWhereTheGlyphsGo) {
    constexpr float kPage = SpriteAtlas::kPageSize;
    auto atlas = std::make_unique<SpriteAtlas>();
    int bandX = -1, bandY = -1;
    const GLuint bandPage = atlas->Band(FontAtlas::kHeight, bandX, bandY);
    ASSERT_NE(bandPage, 0u);
    EXPECT_EQ(bandX, 0);
    EXPECT_EQ(bandY, SpriteAtlas::kPageSize - FontAtlas::kHeight);

    // Enough pictures to fill the band's page and go on to another.
    std::vector<std::shared_ptr<engine::Texture>> pictures;
    int onBandPage = 0, elsewhere = 0;
    for (int i = 0; i < 40; ++i) {
        auto picture = std::make_shared<engine::Texture>("picture", 300, 300);
        pictures.push_back(picture);
        const SpriteAtlas::Place place = atlas->Get(picture);
        ASSERT_NE(place.texture, 0u) << "picture " << i;
        if (place.texture != bandPage) {
            ++elsewhere;
            continue;
        }
        ++onBandPage;
        EXPECT_LE(place.uv.w * kPage, static_cast<float>(bandY)) << "picture " << i << " reaches into the glyphs' band";
    }
    EXPECT_GT(onBandPage, 0);
    EXPECT_GT(elsewhere, 0) << "the band's page never filled";

    // The glyphs land in the band, on its page.
    FontAtlas font;
    std::string error;
    ASSERT_TRUE(font.Load(FontAtlas::DefaultFontPath(), error)) << error;
    font.PlaceIn(bandPage, SpriteAtlas::kPageSize, bandX, bandY);
    EXPECT_EQ(font.Texture(), bandPage);
    for (char32_t c : {U'A', U'g', U'7'}) {
        for (int size : {12, 48, 200}) {
            const FontAtlas::Glyph g = font.GlyphAt(c, size);
            ASSERT_FALSE(g.empty);
            EXPECT_GE(g.v0 * kPage, static_cast<float>(bandY)) << "size " << size;
            EXPECT_LE(g.v1 * kPage, kPage) << "size " << size;
            EXPECT_LE(g.u1 * kPage, kPage) << "size " << size;
        }
    }
    font.Upload();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A picture with no room on a page goes to another without spoiling the first page's shelves, and
// a material's picture takes a texture of its own rather than room on a page.
TEST_F(AtlasTest, APictureWithoutRoomLeavesThePageForSmallerOnesAndAMaterialsPictureStandsAlone) {
    constexpr float kPage = SpriteAtlas::kPageSize;
    SpriteAtlas atlas;
    int bandX = 0, bandY = 0;
    const GLuint first = atlas.Band(FontAtlas::kHeight, bandX, bandY);
    const auto picture = [](int w, int h) { return std::make_shared<engine::Texture>("picture", w, h); };
    const auto tall = picture(1000, 1000), wide = picture(1500, 600), small = picture(500, 500);
    EXPECT_EQ(atlas.Get(tall).texture, first);
    EXPECT_NE(atlas.Get(wide).texture, first) << "no room for it under the first row";
    const SpriteAtlas::Place beside = atlas.Get(small);
    EXPECT_EQ(beside.texture, first);
    EXPECT_LT(beside.uv.y * kPage, 10.0f) << "the small picture goes beside the first, in its row";

    const std::size_t textures = atlas.TextureCount();
    const auto sky = picture(1536, 512);
    const SpriteAtlas::Place alone = atlas.Alone(sky);
    // Its texture holds it with a border of two texels, as a page would.
    EXPECT_NEAR(alone.uv.x * 1540.0f, 2.0f, 1e-3f);
    EXPECT_NEAR(alone.uv.y * 516.0f, 2.0f, 1e-3f);
    EXPECT_NEAR(alone.uv.z * 1540.0f, 1538.0f, 1e-3f);
    EXPECT_NEAR(alone.uv.w * 516.0f, 514.0f, 1e-3f);
    EXPECT_EQ(atlas.TextureCount(), textures + 1);
    EXPECT_EQ(atlas.Alone(sky).texture, alone.texture) << "placed once";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
