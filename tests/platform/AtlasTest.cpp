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

}  // namespace
