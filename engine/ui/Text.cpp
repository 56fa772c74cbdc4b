/*
 * Splits a label into measured lines. Lines decodes the UTF-8 text and passes it with the current
 * font metrics to BreakLines, which cuts at newlines first and then wraps each paragraph by
 * itself. PreferredSize uses the same path with wrapping off.
 */
#include "engine/ui/Text.h"

#include "engine/ui/FontMetrics.h"
#include "engine/ui/Utf8.h"

#include <algorithm>

namespace engine {

std::vector<Text::Line> Text::BreakLines(const std::u32string& text, float size, float maxWidth,
                                         const FontMetrics& metrics) {
    std::vector<Line> lines;
    const auto widthOf = [&](std::u32string_view s) {
        float w = 0.0f;
        for (char32_t c : s) w += metrics.Advance(c, size);
        return w;
    };
    std::size_t start = 0;
    // Runs at least once, so an empty text gives one empty line, and a text ending in a newline
    // gets an empty last line.
    while (true) {
        const std::size_t end = std::min(text.find(U'\n', start), text.size());
        const std::u32string_view paragraph(text.data() + start, end - start);
        if (maxWidth <= 0.0f || widthOf(paragraph) <= maxWidth) {
            lines.push_back({std::u32string(paragraph), widthOf(paragraph)});
        } else {
            // Greedy: words join the line while they fit; the spaces at a break are dropped.
            std::u32string line;
            std::size_t i = 0;
            while (i < paragraph.size()) {
                std::size_t wordEnd = paragraph.find(U' ', i);
                if (wordEnd == std::u32string_view::npos) wordEnd = paragraph.size();
                const std::u32string_view word = paragraph.substr(i, wordEnd - i);
                std::u32string candidate = line.empty() ? std::u32string(word) : line + U' ' + std::u32string(word);
                // With each character 10 wide and a limit of 60, "ab cd efg" breaks after "ab cd"
                // (50), as the whole needs 90. The test for an empty line stops an overlong first
                // word from pushing a blank line ahead of it.
                if (!line.empty() && widthOf(candidate) > maxWidth) {
                    lines.push_back({line, widthOf(line)});
                    line = std::u32string(word);
                } else {
                    line = std::move(candidate);
                }
                i = wordEnd + 1;
            }
            lines.push_back({line, widthOf(line)});
        }
        if (end >= text.size()) break;
        start = end + 1;
    }
    return lines;
}

std::vector<Text::Line> Text::Lines(float maxWidth) const {
    return BreakLines(DecodeUtf8(text), static_cast<float>(fontSize), maxWidth, FontMetrics::Current());
}

glm::vec2 Text::PreferredSize() const {
    // Needed because BreakLines would return one empty line, giving an empty label a line's
    // height.
    if (text.empty()) return {0.0f, 0.0f};
    const auto lines = Lines(0.0f);
    float width = 0.0f;
    for (const Line& l : lines) width = std::max(width, l.width);
    const float lineHeight = FontMetrics::Current().LineHeight(static_cast<float>(fontSize));
    return {width, lineHeight * static_cast<float>(lines.size())};
}

}  // namespace engine
