#pragma once
// How wide text is: the advance of each character and the height of a line, at a size in pixels
// (or canvas units: the measures scale with the size). The renderer installs the metrics of the
// font it draws with, so that labels measure themselves as they will look; until then, and in
// headless runs, a fixed-advance stand-in answers (every character half as wide as it is tall).

#include <memory>

namespace engine {

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    /// How far the pen moves after `codepoint` at font size `size`.
    virtual float Advance(char32_t codepoint, float size) const = 0;
    /// Distance between the baselines of two lines.
    virtual float LineHeight(float size) const = 0;
    /// Height above the baseline that the tallest letters reach.
    virtual float Ascent(float size) const = 0;

    /// The metrics in force (the stand-in when none was installed).
    static const FontMetrics& Current();
    /// Makes `metrics` the ones in force; null brings back the stand-in.
    static void Install(std::shared_ptr<const FontMetrics> metrics);
};

/// Every character advances half the size; lines are 1.2 sizes apart.
class FixedAdvanceFontMetrics final : public FontMetrics {
public:
    float Advance(char32_t codepoint, float size) const override;
    float LineHeight(float size) const override { return size * 1.2f; }
    float Ascent(float size) const override { return size * 0.9f; }
};

}  // namespace engine
