// The contrast reading of texts on the screen, drawn by the real renderer into a framebuffer of
// the test's own: a label over a plain ground reads as the WCAG ratio of the two colours, a plate
// behind it counts as its ground, and texts no one can read are passed over with the reason.

#include "platform/gl/GlRenderer.h"
#include "platform/gl/TextContrast.h"

#include "support/GlContextTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using facadia::gl::ContrastRatio;
using facadia::gl::TextReading;

// Both the framebuffer's size and the canvas's screen size, so one canvas unit is one pixel in
// every layout below.
constexpr glm::ivec2 kPixels{440, 140};

// Takes 0xRRGGBB to components from 0 to 1: 0x8ECDF2 gives (142, 205, 242) / 255, about (0.56,
// 0.80, 0.95).
glm::vec3 Rgb(unsigned hex) {
    return glm::vec3((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF) / 255.0f;
}

engine::UiDraw Rectangle(glm::vec2 lo, glm::vec2 hi, glm::vec4 colour) {
    engine::UiDraw w;
    // The corners run round the rectangle from lo, by way of (lo.x, hi.y), to hi and (hi.x, lo.y);
    // size has to agree with them.
    w.corners = {lo, glm::vec2(lo.x, hi.y), hi, glm::vec2(hi.x, lo.y)};
    w.color = colour;
    w.size = hi - lo;
    return w;
}

// Each label has the same box, 400 by 100 units with a margin of 20 to the screen's edges, so two
// labels in one list lie on top of each other.
engine::UiDraw Label(const std::string& text, glm::vec3 ink) {
    engine::UiDraw w = Rectangle({20, 20}, {420, 120}, glm::vec4(ink, 1.0f));
    w.kind = engine::UiDraw::Kind::Text;
    w.text = text;
    w.fontSize = 48;
    return w;
}

class TextContrastTest : public facadia::test::GlContextTest {
protected:
    void SetUp() override {
        GlContextTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function. Without this check the GL
        // calls below would run without a context.
        if (HasFatalFailure()) return;
        // A framebuffer the size of the test's screen (the hidden window is tiny).
        glGenRenderbuffers(2, _buffers);
        glBindRenderbuffer(GL_RENDERBUFFER, _buffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kPixels.x, kPixels.y);
        glBindRenderbuffer(GL_RENDERBUFFER, _buffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kPixels.x, kPixels.y);
        glGenFramebuffers(1, &_framebuffer);
        // Nothing in the fixture binds another framebuffer after this, so the renderer is set up
        // and the texts are read with this one bound.
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _buffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _buffers[1]);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        _renderer = std::make_unique<facadia::gl::GlRenderer>();
        std::string error;
        ASSERT_TRUE(_renderer->Init(error)) << error;
    }
    // GoogleTest calls this even when SetUp failed, so the names are tested for 0 before they are
    // deleted. The renderer and the buffers go before the base TearDown, while the context they
    // belong to is still there.
    void TearDown() override {
        _renderer.reset();
        if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
        if (_buffers[0]) glDeleteRenderbuffers(2, _buffers);
        GlContextTest::TearDown();
    }

    /// The screen: a plain ground, then `widgets` in drawing order; the readings of its texts.
    std::vector<TextReading> Read(glm::vec3 ground, const std::vector<engine::UiDraw>& widgets) {
        engine::RenderList list;
        list.screen = glm::vec2(kPixels);
        engine::CanvasDraw canvas;
        // The ground goes in first and fills the screen, so everything else is drawn over it and
        // no text lacks an opaque backing.
        canvas.widgets.push_back(Rectangle({0, 0}, glm::vec2(kPixels), glm::vec4(ground, 1.0f)));
        canvas.widgets.insert(canvas.widgets.end(), widgets.begin(), widgets.end());
        list.canvases.push_back(canvas);
        return facadia::gl::ReadTexts(*_renderer, list, kPixels);
    }

    std::unique_ptr<facadia::gl::GlRenderer> _renderer;
    GLuint _buffers[2] = {0, 0};
    GLuint _framebuffer = 0;
};

TEST(ContrastRatio, IsTheWcagRatioOfRelativeLuminances) {
    // White has luminance 1 and black 0, so the ratio is (1 + 0.05) / (0 + 0.05) = 21. The swapped
    // pair below shows that the order of the arguments does not matter.
    EXPECT_NEAR(ContrastRatio(glm::vec3(1.0f), glm::vec3(0.0f)), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(glm::vec3(0.0f), glm::vec3(1.0f)), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Rgb(0x777777), glm::vec3(1.0f)), 4.48, 0.01);  // the grey just short of 4.5
    EXPECT_NEAR(ContrastRatio(Rgb(0x767676), glm::vec3(1.0f)), 4.54, 0.01);
    EXPECT_DOUBLE_EQ(ContrastRatio(Rgb(0x5BC2E7), Rgb(0x5BC2E7)), 1.0);
}

TEST_F(TextContrastTest, ALabelReadsAsItsInkAgainstTheGroundAroundItsGlyphs) {
    struct Case {
        const char* name;
        glm::vec3 ground, ink;
        std::vector<engine::UiDraw> under;  // drawn between the ground and the label
        glm::vec3 around;                   // what the glyphs are seen against
        float outline = 0.0f;               // an ink band around the glyphs, canvas units
    };
    const glm::vec3 sky = Rgb(0x8ECDF2), cream = Rgb(0xFFF8EC), plate = Rgb(0x3C6E9E), ink = Rgb(0x4A3F55);
    // In the last case the expected surroundings are the outline's ink, not the sky: the band lies
    // between the white glyphs and the ground, so it is what they are read against.
    const std::vector<Case> cases = {
        {"white on sky blue", sky, glm::vec3(1.0f), {}, sky},
        {"ink on cream", cream, ink, {}, cream},
        {"white on a plate over the sky", sky, glm::vec3(1.0f), {Rectangle({10, 10}, {430, 130}, glm::vec4(plate, 1.0f))}, plate},
        {"the same colour as the ground", sky, sky, {}, sky},
        {"white outlined in ink on sky blue", sky, glm::vec3(1.0f), {}, ink, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::UiDraw> widgets = c.under;
        // The label is added last so that it is drawn over the plate, if there is one.
        widgets.push_back(Label("Level 12", c.ink));
        widgets.back().outlineWidth = c.outline;
        widgets.back().outlineColor = glm::vec4(ink, 1.0f);
        const auto readings = Read(c.ground, widgets);
        // Exactly one reading, since the ground and the plate are plain rectangles and give none.
        ASSERT_EQ(readings.size(), 1u);
        const TextReading& r = readings[0];
        EXPECT_EQ(r.skipped, "");
        EXPECT_EQ(r.text, "Level 12");
        // The tolerance is 3 % of the expected ratio, so it scales with the case: the label in the
        // ground's own colour must read within 0.03 of 1.
        EXPECT_NEAR(r.ratio, ContrastRatio(c.ink, c.around), 0.03 * ContrastRatio(c.ink, c.around));
        // A distance of 0.02 is about five steps of 255, which leaves room for rounding in the
        // 8-bit framebuffer.
        EXPECT_LT(glm::length(r.ink - c.ink), 0.02f);
        EXPECT_LT(glm::length(r.ground - c.around), 0.02f);
    }
}

TEST_F(TextContrastTest, TextsNoOneCanReadArePassedOverWithTheReason) {
    const glm::vec3 sky = Rgb(0x8ECDF2);
    engine::UiDraw inactive = Label("Buy", glm::vec3(1.0f));
    inactive.disabled = true;
    engine::UiDraw scrolled = Label("Level 12", glm::vec3(1.0f));
    // The label's box runs from 20 to 120 in height, so a clip ending at 62 leaves 42 of its 100
    // units in view.
    scrolled.clip = engine::UiRect{0.0f, 0.0f, 440.0f, 62.0f};  // the lower half of its glyphs and less
    const engine::UiDraw header = Rectangle({0, 0}, {440, 130}, glm::vec4(1, 0.5f, 0.4f, 1));
    struct Case {
        const char* name;
        std::vector<engine::UiDraw> widgets;
        const char* skipped;
    };
    // The two see-through covers differ in both strength and reach: 70 % over the label's area
    // counts as hidden, while 40 % over the whole screen counts as a panel's dimming. In the
    // header case a second text is drawn where the first was, and its glyphs must not be taken for
    // those of the covered label.
    const std::vector<Case> cases = {
        {"under an opaque picture", {Label("Level 12", glm::vec3(1.0f)), Rectangle({0, 0}, {440, 130}, glm::vec4(1, 1, 0, 1))}, "hidden"},
        {"under a header whose own title lies over it", {Label("Level 12", glm::vec3(1.0f)), header, Label("Sponges", glm::vec3(1.0f))}, "hidden"},
        {"seen through a picture at 70 % opacity", {Label("Level 12", glm::vec3(1.0f)), Rectangle({0, 0}, {440, 130}, glm::vec4(0, 0, 0, 0.7f))}, "hidden"},
        {"scrolled mostly out of its view", {scrolled}, "scrolled out of view"},
        {"on a control that cannot be used", {inactive}, "inactive"},
        {"behind a panel's dimming layer",
         {Label("Level 12", glm::vec3(1.0f)), Rectangle({0, 0}, glm::vec2(kPixels), glm::vec4(0, 0, 0, 0.4f))},
         "behind a panel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto readings = Read(sky, c.widgets);
        // The header case has two labels, so there may be more than one reading. The text under
        // test is the first label in each list, and its reading is expected first.
        ASSERT_GE(readings.size(), 1u);
        EXPECT_EQ(readings[0].skipped, c.skipped);
    }
}

}  // namespace
