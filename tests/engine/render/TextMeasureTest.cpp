/*
 * Covers text from bytes to laid-out size: decoding UTF-8, breaking lines to a width, and sizing a
 * label to its content. The first two are plain function calls with their inputs in tables. The
 * last goes through a canvas update and depends on the font metrics installed for the whole
 * process, which its fixture resets afterwards.
 */
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "../ui/UiFixture.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::u32string> LineTexts(const std::vector<engine::Text::Line>& lines) {
    std::vector<std::u32string> out;
    for (const auto& l : lines) out.push_back(l.text);
    return out;
}

TEST(TextLines, BreakAtNewlinesAndBetweenWordsPastTheWidth) {
    // The stand-in: every character 10 units wide at size 20.
    const engine::FixedAdvanceFontMetrics metrics;
    struct Case {
        const char32_t* text;
        float width;
        std::vector<std::u32string> lines;
    };
    // A width of 0 sets no limit. "Level 12" is 8 characters, so 80 units: it fits at 80 and
    // breaks at 79. The space at a break is dropped, a word wider than the limit stays whole on
    // its own line, and empty text still yields one empty line.
    const Case cases[] = {
        {U"Level 12", 0.0f, {U"Level 12"}},
        {U"Level 12", 80.0f, {U"Level 12"}},
        {U"Level 12", 79.0f, {U"Level", U"12"}},
        {U"Swipe to paint", 60.0f, {U"Swipe", U"to", U"paint"}},
        {U"Swipe to paint", 80.0f, {U"Swipe to", U"paint"}},
        {U"Unbreakable word", 30.0f, {U"Unbreakable", U"word"}},
        {U"a\nb c", 0.0f, {U"a", U"b c"}},
        {U"", 0.0f, {U""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
        const auto lines = engine::Text::BreakLines(c.text, 20.0f, c.width, metrics);
        EXPECT_EQ(LineTexts(lines), c.lines);
        for (const auto& l : lines) EXPECT_FLOAT_EQ(l.width, 10.0f * static_cast<float>(l.text.size()));
    }
}

TEST(TextLines, Utf8DecodesToCodePointsAndMarksBrokenBytes) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    // Bytes that form no valid character each become one U+FFFD, so two stray bytes give two marks
    // and the encoded surrogate gives three. The literal "a\xff" "b" is split because the hex
    // escape would otherwise swallow the b.
    const Case cases[] = {
        {"Gem \xc3\xa9", U"Gem \u00e9"},
        {"\xe2\x82\xac", U"\u20ac"},
        {"\xf0\x9f\x92\x8e", U"\U0001F48E"},
        {"a\xff" "b", U"a\uFFFDb"},
        {"\xe2\x82", U"\uFFFD\uFFFD"},            // cut short
        {"\xc0\xaf", U"\uFFFD\uFFFD"},            // overlong
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(engine::DecodeUtf8(c.bytes), c.expected) << c.bytes;
}

// Metrics with every character as wide as its size, as a real font installs them.
class WideMetrics final : public engine::FontMetrics {
public:
    float Advance(char32_t, float size) const override { return size; }
    float LineHeight(float size) const override { return size * 2.0f; }
    float Ascent(float size) const override { return size; }
};

class TextMeasure : public facadia::test::UiFixture {
protected:
    // Installed metrics outlive the test, so they are replaced here; otherwise later tests would
    // measure with WideMetrics.
    ~TextMeasure() override { engine::FontMetrics::Install(nullptr); }
};

TEST_F(TextMeasure, LabelsFitTheirTextWithTheMetricsInForce) {
    auto& rect = Widget("Gems", {10, 10});
    auto& label = rect.gameObject().AddComponent<engine::Text>();
    label.text = "1250\nGems";
    label.fontSize = 40;
    auto& fitter = rect.gameObject().AddComponent<engine::ContentSizeFitter>();
    fitter.horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    fitter.verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;

    // The default advance is half the font size: 4 characters of 20 give 80. Two lines at 1.2
    // times the size, 48 each, give 96.
    EXPECT_EQ(label.PreferredSize(), glm::vec2(80, 96));
    engine::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(rect.Rect().Size(), glm::vec2(80, 96));

    engine::FontMetrics::Install(std::make_shared<WideMetrics>());
    engine::Canvas::ForceUpdateCanvases();
    // Now 4 characters of 40 and two lines of 80 give 160 both ways. The text did not change, so
    // the new metrics alone must cause a fresh measurement.
    EXPECT_EQ(rect.Rect().Size(), glm::vec2(160, 160));

    label.text.clear();
    engine::Canvas::ForceUpdateCanvases();
    // Empty text takes no height here, even though BreakLines returns one empty line for it.
    EXPECT_EQ(rect.Rect().Size(), glm::vec2(0, 0));
}

}  // namespace
