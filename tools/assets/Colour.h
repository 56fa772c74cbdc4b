#pragma once
// Straight-alpha colours in 0..1, as the palette and the drawing code use them.

#include <cstdint>

namespace assets {

struct Colour {
    float r = 0, g = 0, b = 0, a = 1;

    /// The colour with its alpha replaced.
    constexpr Colour WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    /// Perceived brightness (Rec. 709 luma of the channels), 0..1.
    constexpr float Luma() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};

/// A colour from 0xRRGGBB.
constexpr Colour Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

/// The straight mix of two colours, t = 0 giving `a`.
constexpr Colour Mix(const Colour& a, const Colour& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

/// Lighter (t > 0, towards white) or darker (t < 0, towards black) by |t|.
constexpr Colour Shade(const Colour& c, float t) {
    const Colour towards = t >= 0 ? Colour{1, 1, 1, c.a} : Colour{0, 0, 0, c.a};
    return Mix(c, towards, t >= 0 ? t : -t);
}

}  // namespace assets
