#include "Scenery.h"

#include "Palette.h"

#include "game/app/SceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace assets {

namespace {

namespace pal = palette;
using glm::vec2;

// The colours the pieces of the scene share where they meet: the sky's haze at the horizon is the
// far lawn's, the near lawn is the plinth's border.
constexpr Colour kSkyTop = Hex(0x5EA6E6);
constexpr Colour kHaze = Hex(0xDCEFF5);
constexpr Colour kLawn = Hex(0x96CF84);
constexpr Colour kFarLawn = Hex(0xBFE0B5);
constexpr Colour kPaving = Hex(0xEDE4D6);

// A fixed-seed sequence, so the skyline is the same on every run.
struct Dice {
    std::uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

// The sky from deep blue at the top to haze at the horizon; two rows of pale towers far away,
// rounded trees nearer, and the far lawn along the bottom edge, which stands on the horizon.
void Sky(Canvas& c) {
    const vec2 size = c.Size();
    const float horizon = size.y * 0.94f;
    c.Clear(VerticalGradient(kSkyTop, kHaze, 0, horizon));
    // Soft clouds.
    Dice dice{7u};
    for (int i = 0; i < 9; ++i) {
        const vec2 at{dice.Next() * size.x, size.y * (0.12f + 0.3f * dice.Next())};
        const float r = size.y * (0.05f + 0.04f * dice.Next());
        for (int k = 0; k < 4; ++k)
            c.Fill(sdf::Circle(at + vec2((static_cast<float>(k) - 1.5f) * r * 0.9f, (k % 2) * r * 0.3f), r),
                   pal::kWhite.WithAlpha(0.55f), r * 0.5f);
    }
    // Towers: the far row paler, both fading into the haze.
    for (int row = 0; row < 2; ++row) {
        const Colour tint = Mix(Hex(row == 0 ? 0xA9C3DD : 0x93AFCB), kHaze, row == 0 ? 0.35f : 0.1f);
        float x = -dice.Next() * 40.0f;
        while (x < size.x) {
            const float w = size.x * (0.025f + 0.035f * dice.Next());
            const float h = size.y * (row == 0 ? 0.22f + 0.25f * dice.Next() : 0.12f + 0.18f * dice.Next());
            const Shape tower = sdf::RoundRect({x + w * 0.5f, horizon - h * 0.5f}, {w * 0.5f, h * 0.5f}, 2);
            c.Fill(tower, tint);
            // Lit windows in a few towers.
            if (dice.Next() < 0.5f)
                for (float wy = horizon - h + 8; wy < horizon - 10; wy += 12)
                    for (float wx = x + 5; wx < x + w - 5; wx += 9)
                        c.Fill(sdf::RoundRect({wx + 2, wy}, {2, 3}, 1), Shade(tint, 0.25f));
            x += w + size.x * 0.004f * dice.Next();
        }
    }
    // Trees along the horizon.
    for (float x = 0; x < size.x + 20; x += size.x * 0.012f + dice.Next() * size.x * 0.02f) {
        const float r = size.y * (0.035f + 0.03f * dice.Next());
        const Colour leaf = Mix(Hex(dice.Next() < 0.5f ? 0x7DBE7E : 0x6FAF7A), kHaze, 0.25f);
        c.Fill(sdf::Circle({x, horizon - r * 0.7f}, r), leaf);
        c.Fill(sdf::Circle({x - r * 0.3f, horizon - r * 0.95f}, r * 0.45f), Shade(leaf, 0.12f));
    }
    c.Fill(sdf::RoundRect({size.x * 0.5f, (horizon + size.y) * 0.5f + 2}, {size.x, (size.y - horizon) * 0.5f + 2}, 0),
           kFarLawn);
}

// The lawn, from the camera's side (the bottom of the picture) to beyond the sky's foot (the
// top): the near lawn under and around the building, fading into the far lawn's haze where the
// sky stands on it, two thirds of the way up.
void Ground(Canvas& c) {
    const vec2 size = c.Size();
    c.Clear([=](vec2 p) {
        const float far = 1.0f - p.y / size.y;
        const float t = std::clamp((far - 0.4f) / 0.25f, 0.0f, 1.0f);
        return Mix(kLawn, kFarLawn, t * t * (3 - 2 * t));
    });
}

// Under the building: a paved square with a rounded edge on the lawn, darkened by a soft shadow
// where the building stands (the middle 56 % of the picture), its border the near lawn's colour.
void Plinth(Canvas& c) {
    const vec2 size = c.Size();
    const vec2 centre = c.Centre();
    c.Clear(kLawn);
    const Shape paving = sdf::RoundRect(centre, size * 0.41f, size.x * 0.05f);
    c.Fill(sdf::Grow(paving, 3), Shade(kPaving, -0.18f));
    c.Fill(paving, kPaving);
    c.Shadow(sdf::RoundRect(centre, size * 0.29f, size.x * 0.02f), {0, 0}, size.x * 0.05f, Hex(0x4A3F55, 0.45f));
}

// A wall tile, white where the paint shows at full strength: a bevelled face with a light upper
// edge and a shaded lower one, on a thin darker joint. The renderer shows the picture mirrored
// left to right, so the light edge is drawn on the right.
void Tile(Canvas& c) {
    const vec2 size = c.Size();
    const vec2 centre = c.Centre();
    c.Clear(Hex(0x9A948C));
    const float edge = size.x * 0.04f;
    const Shape face = sdf::RoundRect(centre, size * 0.5f - vec2(edge), size.x * 0.1f);
    c.Fill(face, Hex(0xC9C5BF));
    c.Fill(sdf::Offset(sdf::Grow(face, -size.x * 0.05f), {size.x * 0.025f, -size.y * 0.03f}), Hex(0xFFFFFF));
    c.Fill(sdf::Offset(sdf::Grow(face, -size.x * 0.08f), {size.x * 0.005f, size.y * 0.005f}),
           VerticalGradient(Hex(0xFFFFFF), Hex(0xF1EFEC), 0, size.y));
}

}  // namespace

std::vector<Picture> MakeSceneryPictures() {
    using Manager::SceneBuilder;
    return {
        {std::string(SceneBuilder::kSkyPicture), 1536, 512, true, Sky},
        {std::string(SceneBuilder::kGroundPicture), 256, 256, true, Ground},
        {std::string(SceneBuilder::kPlinthPicture), 256, 256, true, Plinth},
        {std::string(SceneBuilder::kTilePicture), 64, 64, true, Tile},
    };
}

}  // namespace assets
