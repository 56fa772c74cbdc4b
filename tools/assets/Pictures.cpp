/*
 * Lists the game's pictures as a path, a size, a flag and a drawing function, and holds the
 * functions that paint them. MakePictures does no painting itself: a caller later runs an entry's
 * function on a Canvas, so the lambdas keep copies of what they need. Painting goes back to front,
 * typically shadow, grown ink outline, body, then highlights, and a later Fill covers an earlier
 * one, so the order of calls is part of the look. Shared helpers such as Caption, ButtonBody and
 * IconOn keep the style alike, and many measures are fractions of the canvas size, with y growing
 * downward.
 */
#include "Pictures.h"

#include "Icons.h"
#include "Palette.h"
#include "PixelFont.h"
#include "Scenery.h"

#include <glm/trigonometric.hpp>

#include <cmath>

namespace assets {

namespace {

namespace pal = palette;
using glm::vec2;

using IconFn = Shape (*)(vec2, float);

// A caption: ink outline under white letters, readable on any of the palette's colours.
void Caption(Canvas& c, std::string_view text, vec2 centre, float maxWidth, float maxHeight,
             Colour fill = pal::kWhite, Colour outline = pal::kInk) {
    // The fit covers the letters alone; the outline then adds 9% of their height on all sides. It
    // has to stay below a fifth of the height, because the field made by font::Text reaches no
    // further than that.
    const float h = font::FitHeight(text, maxWidth, maxHeight);
    const Shape s = font::Text(text, centre, h);
    c.Fill(sdf::Grow(s, h * 0.09f), outline);
    c.Fill(s, fill);
}

// The game's button: a rounded body on a darker lip, lit from above, with a soft shadow.
void ButtonBody(Canvas& c, Colour colour, float radius) {
    // Body and lip together are centred, not the body alone. On a canvas 150 high the lip is 9,
    // the centre 70.5 and the half height 61.5, so the body runs from 9 to 132 and the lip ends at
    // 141, leaving 9 pixels free above and below.
    const vec2 size = c.Size();
    const float lip = size.y * 0.06f;
    const vec2 centre = c.Centre() - vec2(0, lip * 0.5f);
    const vec2 half = size * 0.5f - vec2(size.y * 0.06f, size.y * 0.06f + lip * 0.5f);
    const Shape body = sdf::RoundRect(centre, half, radius);
    c.Shadow(body, {0, lip * 1.2f}, size.y * 0.05f, pal::kShadow);
    c.Fill(sdf::Offset(body, {0, lip}), Shade(colour, -0.28f));
    c.Fill(body, VerticalGradient(Shade(colour, 0.2f), Shade(colour, -0.05f), body.min.y, body.max.y));
    // Taking a shrunken copy out of the body leaves a rim just inside its edge, 2.5% of the height
    // wide, or 3.75 pixels at 150.
    c.Fill(sdf::Subtract(body, sdf::Grow(body, -size.y * 0.025f)), Shade(colour, -0.12f));
    // Gloss on the upper half.
    const Shape gloss = sdf::RoundRect(centre - vec2(0, half.y * 0.45f), vec2(half.x - radius * 0.5f, half.y * 0.3f),
                                       half.y * 0.3f);
    c.Fill(gloss, pal::kWhite.WithAlpha(0.22f), 2);
}

// Draws an icon with an ink edge of 6% of its size. The grown copy also covers the icon's own
// area, so it has to go down first.
void IconOn(Canvas& c, IconFn icon, vec2 centre, float size, Colour fill = pal::kWhite) {
    const Shape s = icon(centre, size);
    c.Fill(sdf::Grow(s, size * 0.06f), pal::kInk);
    c.Fill(s, fill);
}

// A wide button with a caption and an optional icon at its left.
Picture TextButton(std::string name, Colour colour, std::string caption, IconFn icon = nullptr,
                   Colour iconColour = pal::kWhite) {
    // Captures by value, since the function runs after the arguments are gone. At 400 by 150 the
    // caption has x from 48 to 360. With an icon, that icon is 63 pixels in size and centred at x
    // 84, and the caption starts at 123, so it is centred at 241.5 in 237 pixels.
    return {"Images/Buttons/" + name, 400, 150, false, [=](Canvas& c) {
                ButtonBody(c, colour, c.Size().y * 0.36f);
                // Must be the same fraction as the lip in ButtonBody: half of it lifts the icon
                // and caption to the middle of the body instead of the middle of the canvas.
                const float lip = c.Size().y * 0.06f;
                const float cy = c.Centre().y - lip * 0.5f;
                float left = c.Size().x * 0.12f;
                if (icon) {
                    IconOn(c, icon, {left + c.Size().y * 0.24f, cy}, c.Size().y * 0.42f, iconColour);
                    left += c.Size().y * 0.5f;
                }
                const float right = c.Size().x * 0.9f;
                Caption(c, caption, {(left + right) * 0.5f, cy}, right - left, c.Size().y * 0.34f);
            }};
}

// A round button holding an icon.
Picture RoundButton(std::string name, Colour colour, IconFn icon, Colour iconColour = pal::kWhite,
                    IconFn overlay = nullptr) {
    return {"Images/Buttons/" + name, 160, 160, false, [=](Canvas& c) {
                const float r = c.Size().x * 0.42f;
                // The disc sits 3% above the middle to make room for its lip and shadow. On 160
                // pixels r is 67.2 and the centre 75.2, so the disc runs from 8 to 142.4 and the
                // lip reaches about 149.
                const vec2 centre = c.Centre() - vec2(0, c.Size().y * 0.03f);
                const Shape disc = sdf::Circle(centre, r);
                c.Shadow(disc, {0, r * 0.16f}, r * 0.1f, pal::kShadow);
                c.Fill(sdf::Offset(disc, {0, r * 0.1f}), Shade(colour, -0.28f));
                c.Fill(disc, VerticalGradient(Shade(colour, 0.2f), Shade(colour, -0.05f), disc.min.y, disc.max.y));
                c.Fill(sdf::Ellipse(centre - vec2(0, r * 0.45f), vec2(r * 0.6f, r * 0.28f)), pal::kWhite.WithAlpha(0.25f), 2);
                IconOn(c, icon, centre, r * 1.1f, iconColour);
                // The overlay goes on after the icon and covers its right part, ink edge included.
                // Its place and size are the same for any overlay, so a shape that needs another
                // fit must adjust itself, as SoundOffCross does.
                if (overlay) IconOn(c, overlay, centre + vec2(r * 0.4f, 0), r * 0.9f, iconColour);
            }};
}

// Has the signature of IconFn so that RoundButton can take it as an overlay. It shrinks the cross
// to 55% and moves it right by a tenth of `s`: for s = 60 the cross is 33 pixels in size and 6
// pixels further right.
Shape SoundOffCross(vec2 c, float s) { return icon::Cross(c + vec2(0.1f, 0) * s, s * 0.55f); }

// The facets must get the same centre and size as the gem, or they slide off its edges. The final
// white dot is a glint up and left of the middle.
void DrawGem(Canvas& c, vec2 centre, float size) {
    const Shape gem = icon::Gem(centre, size);
    c.Shadow(gem, {0, size * 0.05f}, size * 0.05f, pal::kShadow);
    c.Fill(sdf::Grow(gem, size * 0.05f), pal::kInk);
    c.Fill(gem, VerticalGradient(Hex(0x7FE3F0), Hex(0x3E8FD6), gem.min.y, gem.max.y));
    c.Fill(icon::GemFacets(centre, size), pal::kWhite.WithAlpha(0.35f));
    c.Fill(sdf::Circle(centre + vec2(-0.2f, -0.16f) * size, size * 0.05f), pal::kWhite);
}

// Both states use the same star and the same outline width, so a lit star can replace an unlit one
// without a jump. The shadow and the glint belong to the lit one alone.
void DrawStar(Canvas& c, bool on) {
    const vec2 centre = c.Centre();
    const float s = c.Size().x * 0.9f;
    const Shape star = icon::Star(centre, s);
    if (on) c.Shadow(star, {0, s * 0.04f}, s * 0.04f, pal::kShadow);
    c.Fill(sdf::Grow(star, s * 0.03f), on ? Shade(pal::kGold, -0.35f) : pal::kStone);
    // Both sides of the conditional need a common type, so the flat putty is wrapped in a Paint by
    // hand.
    c.Fill(star, on ? VerticalGradient(pal::kButter, pal::kGold, star.min.y, star.max.y) : Paint([](vec2) { return pal::kPutty; }));
    if (on) c.Fill(sdf::Star(centre + vec2(-0.08f, -0.06f) * s, s * 0.16f, s * 0.06f, 4), pal::kWhite.WithAlpha(0.8f));
}

// A shop slot's frame: a rounded tile with a coloured border.
void Frame(Canvas& c, Colour fill, Colour border, float borderWidth) {
    // The 10 pixels left around the tile are room for its shadow. The border is no ring: the whole
    // tile is filled with the border colour and a copy shrunk by borderWidth is laid over it.
    const Shape tile = sdf::RoundRect(c.Centre(), c.Size() * 0.5f - 10.0f, c.Size().x * 0.16f);
    c.Shadow(tile, {0, 5}, 6, pal::kShadow);
    c.Fill(tile, border);
    const Shape inner = sdf::Grow(tile, -borderWidth);
    c.Fill(inner, VerticalGradient(Shade(fill, 0.3f), fill, inner.min.y, inner.max.y));
}

// A rarity badge: a ribbon with a star at its left. The rarity's name is the badge's label, laid
// over the band right of the star.
void Badge(Canvas& c, Colour colour, bool epic) {
    const vec2 size = c.Size();
    const float tail = size.y * 0.32f;
    // Ribbon tails behind the band.
    for (int side = -1; side <= 1; side += 2) {
        // `x` is where a tail meets the band and `out` its outer end. At 360 by 140 `tail` is
        // 44.8, so the left tail runs from 49.3 to 4, and the band drawn later starts at 44.8.
        // That overlap of about 4.5 pixels hides the join.
        const float x = side < 0 ? tail * 1.1f : size.x - tail * 1.1f;
        const float out = side < 0 ? 4.0f : size.x - 4.0f;
        // The third point cuts the swallowtail notch, half a tail inwards. Multiplying by `side`
        // turns it the right way: on the left it is 4 + 22.4 = 26.4, on the right 356 - 22.4 =
        // 333.6.
        const vec2 pts[] = {{x, size.y * 0.36f}, {out, size.y * 0.36f}, {out + side * -tail * 0.5f, size.y * 0.62f},
                            {out, size.y * 0.88f}, {x, size.y * 0.88f}};
        c.Fill(sdf::Polygon(pts, 2), Shade(colour, -0.3f));
    }
    const Shape band = sdf::RoundRect(c.Centre() - vec2(0, size.y * 0.06f), vec2(size.x * 0.5f - tail, size.y * 0.34f), size.y * 0.12f);
    c.Shadow(band, {0, 5}, 6, pal::kShadow);
    c.Fill(sdf::Grow(band, 5), epic ? pal::kGold : pal::kWhite);
    c.Fill(band, VerticalGradient(Shade(colour, 0.2f), Shade(colour, -0.1f), band.min.y, band.max.y));
    // At 360 by 140 the star is 61.6 pixels in size and centred near x 97, so the band is free for
    // the label from about x 128 onwards.
    const float left = band.min.x + size.y * 0.15f;
    const Shape star = icon::Star({left + size.y * 0.22f, c.Centre().y - size.y * 0.06f}, size.y * 0.44f);
    c.Fill(sdf::Grow(star, 3), pal::kInk);
    c.Fill(star, epic ? pal::kButter : pal::kWhite);
}

// A house: a little building with painted and unpainted cells, used by the splash and the icon.
void House(Canvas& c, vec2 centre, float cell, int cols, int rows, int painted) {
    // `centre` is the middle of the grid of cells. The roof rises 1.6 cells above the grid and
    // sticks out 0.6 cells at either side before rounding and outline, so callers must leave room
    // for it.
    const vec2 half = vec2(cols, rows) * cell * 0.5f;
    const Shape wall = sdf::RoundRect(centre, half + cell * 0.2f, cell * 0.2f);
    c.Shadow(wall, {0, cell * 0.3f}, cell * 0.3f, pal::kShadow);
    c.Fill(sdf::Grow(wall, cell * 0.08f), pal::kInk);
    c.Fill(wall, pal::kCream);
    // The eaves lie a tenth of a cell above the grid while the wall goes up two tenths, so the
    // roof, drawn later, covers the wall's top edge.
    const vec2 roof[] = {centre + vec2(-half.x - cell * 0.6f, -half.y - cell * 0.1f),
                         centre + vec2(half.x + cell * 0.6f, -half.y - cell * 0.1f), centre + vec2(0, -half.y - cell * 1.6f)};
    c.Fill(sdf::Grow(sdf::Polygon(roof, cell * 0.12f), cell * 0.08f), pal::kInk);
    c.Fill(sdf::Polygon(roof, cell * 0.12f), pal::kCoral);
    // Cells are counted from the bottom row up and from left to right, and the first `painted` of
    // them get the paint colour. With 5 by 5 cells and 13 painted, the two lowest rows are full
    // and the third has its three left cells done. Zero paints none, and a count past cols * rows
    // paints them all.
    int n = 0;
    for (int y = rows - 1; y >= 0; --y)
        for (int x = 0; x < cols; ++x, ++n) {
            const vec2 at = centre - half + (vec2(x, y) + 0.5f) * cell;
            c.Fill(sdf::RoundRect(at, vec2(cell * 0.42f), cell * 0.1f), n < painted ? pal::kPainted : pal::kUnpainted);
        }
}

Skin GenericSponge() {
    // A skin of one stone-coloured body part. Its id does not end up in a path, because
    // MakePictures names the Unavailable picture itself.
    Skin s;
    s.id = "unavailable";
    s.parts.push_back({"body", Primitive::RoundedBox, {0, 0, 0}, {0.8f, 0.66f, 0.36f}, 0, false, pal::kStone});
    return s;
}

Picture SpongePicture(const Skin& skin) {
    // The lambda keeps its own copy of the skin, so the entry stays usable after the vector given
    // to MakePictures is gone.
    return {SpongePicturePath(skin.id), 256, 256, false, [skin](Canvas& c) { DrawSkin(c, skin); }};
}

// Radius and outline are the same for both states, so swapping the two pictures changes colour but
// not size or place.
void Knob(Canvas& c, bool on) {
    const Shape dot = sdf::Circle(c.Centre(), c.Size().x * 0.36f);
    c.Fill(sdf::Grow(dot, 4), on ? pal::kWhite : pal::kStone);
    c.Fill(dot, on ? pal::kCoral : pal::kPutty);
}

void WheelSlot(Canvas& c, Colour colour) {
    // A quarter of the wheel, its centre at the bottom left corner, turned into place by the scene.
    const vec2 hub(8, c.Size().y - 8);
    // On 256 pixels the hub is at (8, 248) and r is 240, so the slice ends 8 pixels from the top
    // and right edges. The 6 pixel outline fits inside that margin; a wider one than 8 would be
    // cut off.
    const float r = c.Size().x - 16;
    const Shape slice = sdf::Sector(hub, r, 0, 90);
    c.Fill(sdf::Grow(slice, 6), pal::kInk);
    c.Fill(slice, VerticalGradient(Shade(colour, 0.25f), colour, hub.y - r, hub.y));
    // A darker rim 10 pixels wide, along the two straight sides as well as the arc.
    c.Fill(sdf::Subtract(slice, sdf::Grow(slice, -10)), Shade(colour, -0.18f));
}

void LevelButton(Canvas& c, Colour colour, bool locked, bool current) {
    const vec2 centre = c.Centre() - vec2(0, 4);
    const float r = c.Size().x * 0.4f;
    const Shape disc = sdf::Circle(centre, r);
    // The glow goes down before the disc, so what stays visible is the part beyond the rim: at 160
    // pixels the disc has radius 64 and the glow 78.
    if (current) c.Fill(sdf::Circle(centre, r * 1.22f), pal::kButter.WithAlpha(0.6f), r * 0.2f);
    c.Shadow(disc, {0, 6}, 6, pal::kShadow);
    c.Fill(sdf::Offset(disc, {0, 6}), Shade(colour, -0.3f));
    c.Fill(sdf::Grow(disc, 4), pal::kWhite);
    c.Fill(disc, VerticalGradient(Shade(colour, 0.2f), colour, disc.min.y, disc.max.y));
    // The level's number is written over the middle: the lock or the star sits on a badge at the
    // upper right, clear of it.
    if (locked || current) {
        // 0.74 r along both axes is about 1.05 r from the centre, just past the rim. With its
        // radius of 0.36 r the badge reaches inwards to about 0.69 r, which leaves the middle
        // free.
        const vec2 at = centre + vec2(r * 0.74f, -r * 0.74f);
        const Shape badge = sdf::Circle(at, r * 0.36f);
        c.Shadow(badge, {0, 3}, 3, pal::kShadow);
        c.Fill(sdf::Grow(badge, 3), pal::kInk);
        c.Fill(badge, pal::kWhite);
        // When both flags are set the lock wins over the star.
        IconOn(c, locked ? icon::Lock : icon::Star, at, r * 0.46f, locked ? pal::kStone : pal::kButter);
    }
}

void Tree(Canvas& c, bool pine) {
    const vec2 size = c.Size();
    const Shape trunk = sdf::RoundRect({size.x * 0.5f, size.y * 0.82f}, {size.x * 0.07f, size.y * 0.14f}, 4);
    c.Fill(sdf::Ellipse({size.x * 0.5f, size.y * 0.95f}, {size.x * 0.3f, size.y * 0.04f}), pal::kShadow, 3);
    c.Fill(sdf::Grow(trunk, 3), pal::kInk);
    c.Fill(trunk, Hex(0xB98A63));
    if (pine) {
        for (int i = 0; i < 3; ++i) {
            // Tiers go from top to bottom, and a tier is drawn over the lower edge of the one
            // before. They start at 6%, 24% and 42% of the height and are 32% tall, so neighbours
            // overlap by 14%, and the half width grows from 26% to 46% of the canvas.
            const float top = size.y * (0.06f + 0.18f * i), w = size.x * (0.26f + 0.1f * i);
            const vec2 tri[] = {{size.x * 0.5f, top}, {size.x * 0.5f + w, top + size.y * 0.32f}, {size.x * 0.5f - w, top + size.y * 0.32f}};
            const Shape s = sdf::Polygon(tri, 6);
            c.Fill(sdf::Grow(s, 3), pal::kInk);
            c.Fill(s, VerticalGradient(Shade(pal::kLeaf, 0.1f), Shade(pal::kLeaf, -0.2f), s.min.y, s.max.y));
        }
    } else {
        // The three circles are joined before growing, so the ink follows the outside of the whole
        // crown. Outlining them one by one would draw lines through it.
        Shape crown = sdf::Union(sdf::Circle({size.x * 0.5f, size.y * 0.3f}, size.x * 0.3f),
                                 sdf::Union(sdf::Circle({size.x * 0.3f, size.y * 0.48f}, size.x * 0.22f),
                                            sdf::Circle({size.x * 0.7f, size.y * 0.48f}, size.x * 0.22f)));
        c.Fill(sdf::Grow(crown, 3), pal::kInk);
        c.Fill(crown, VerticalGradient(Shade(pal::kMint, 0.1f), Shade(pal::kLeaf, -0.1f), crown.min.y, crown.max.y));
        const vec2 fruit[] = {{0.36f, 0.28f}, {0.62f, 0.36f}, {0.44f, 0.52f}};
        for (vec2 f : fruit) c.Fill(sdf::Circle(f * size, size.x * 0.04f), pal::kCoral);
    }
}

void Flower(Canvas& c) {
    const vec2 centre = c.Centre();
    const float s = c.Size().x;
    for (int i = 0; i < 5; ++i) {
        // Five petals 72 degrees apart. The pair (sin, -cos) starts at the top and goes clockwise,
        // as y grows downward: angle 0 gives (0, -1), straight above the centre.
        const float a = glm::radians(72.0f * static_cast<float>(i));
        const Shape petal = sdf::Circle(centre + vec2(std::sin(a), -std::cos(a)) * s * 0.22f, s * 0.17f);
        c.Fill(sdf::Grow(petal, 2), pal::kInk);
        c.Fill(petal, pal::kPink);
    }
    // Drawn after the petals to cover their inner ends, which come within 0.05 s of the middle,
    // while this disc has a radius of 0.14 s.
    c.Fill(sdf::Grow(sdf::Circle(centre, s * 0.14f), 2), pal::kInk);
    c.Fill(sdf::Circle(centre, s * 0.14f), pal::kButter);
}

void MapPath(Canvas& c) {
    const vec2 size = c.Size();
    // The path enters at the middle of the bottom edge and leaves at the middle of the top edge,
    // so tiles stacked on one another join up. The places between must come in order from bottom
    // to top, because neighbours in the list are connected.
    std::vector<vec2> pts = {{0.5f, 1.0f}};
    for (vec2 p : MapPathPlaces()) pts.push_back(p);
    pts.push_back({0.5f, 0.0f});
    const float w = size.x * 0.16f;
    // All borders are laid before any sand. In a single pass the border of one stretch would cut
    // across the sand of the stretch before it at the bend.
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        c.Fill(sdf::Capsule(pts[i] * size, pts[i + 1] * size, w + 10), Shade(pal::kSand, -0.2f));
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) c.Fill(sdf::Capsule(pts[i] * size, pts[i + 1] * size, w), pal::kSand);
    // Stepping stones along the way, and a pad at each button place.
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        for (int k = 1; k < 4; ++k) {
            // k runs from 1 to 3, which puts stones at a quarter, half and three quarters of a
            // stretch and none on its ends.
            const vec2 at = (pts[i] + (pts[i + 1] - pts[i]) * (static_cast<float>(k) / 4.0f)) * size;
            c.Fill(sdf::Ellipse(at, {w * 0.16f, w * 0.1f}), Shade(pal::kSand, 0.4f));
        }
    // The pads come last, so they cover the bends and the stones that fall beneath them.
    for (vec2 p : MapPathPlaces()) {
        c.Fill(sdf::Circle(p * size, size.x * 0.15f), Shade(pal::kSand, -0.2f));
        c.Fill(sdf::Circle(p * size, size.x * 0.13f), Shade(pal::kSand, 0.35f));
    }
}

void Meadow(Canvas& c) {
    const vec2 size = c.Size();
    c.Clear(VerticalGradient(Shade(pal::kGrass, 0.08f), pal::kGrass, 0, size.y));
    // Tufts placed on a fixed pattern, drawn a tile above and below too so the tile repeats seamlessly.
    for (int i = 0; i < 14; ++i) {
        // The remainder folds the steps back into the canvas, and without a random source the
        // result is the same on any run. For i = 6 on 540 pixels, x is 613 - 540 = 73 and y is
        // 1095 - 1080 = 15.
        const float x = std::fmod(97.0f * static_cast<float>(i) + 31.0f, size.x);
        const float y = std::fmod(173.0f * static_cast<float>(i) + 57.0f, size.y);
        for (int k = -1; k <= 1; ++k) {
            // The tuft at y 15 has blades that reach above the top edge. Its copy one tile lower,
            // at y 555, draws the missing tips at the bottom of this tile.
            const vec2 at(x, y + static_cast<float>(k) * size.y);
            c.Fill(sdf::Ellipse(at, {size.x * 0.09f, size.x * 0.05f}), Shade(pal::kGrass, 0.2f), 6);
            c.Fill(sdf::Capsule(at + vec2(-8, 0), at + vec2(-12, -14), 4), Shade(pal::kLeaf, -0.1f));
            c.Fill(sdf::Capsule(at + vec2(0, 0), at + vec2(0, -18), 4), Shade(pal::kLeaf, -0.1f));
            c.Fill(sdf::Capsule(at + vec2(8, 0), at + vec2(12, -14), 4), Shade(pal::kLeaf, -0.1f));
        }
    }
}

void Splash(Canvas& c) {
    const vec2 size = c.Size();
    c.Clear(VerticalGradient(Hex(0xBFE4FA), pal::kCream, 0, size.y * 0.75f));
    c.Fill(sdf::RoundRect({size.x * 0.5f, size.y * 0.92f}, {size.x * 0.6f, size.y * 0.14f}, 40), pal::kGrass);
    for (int i = 0; i < 3; ++i) {
        const vec2 at(size.x * (0.2f + 0.3f * i), size.y * (0.1f + 0.04f * (i % 2)));
        c.Fill(sdf::Union(sdf::Ellipse(at, {46, 22}), sdf::Circle(at + vec2(-12, -14), 22)), pal::kWhite.WithAlpha(0.9f), 2);
    }
    Caption(c, "FACADIA", {size.x * 0.5f, size.y * 0.24f}, size.x * 0.86f, size.y * 0.1f, pal::kButter);
    Caption(c, "PAINT EVERY WALL", {size.x * 0.5f, size.y * 0.33f}, size.x * 0.7f, size.y * 0.035f, pal::kWhite);
    House(c, {size.x * 0.5f, size.y * 0.62f}, size.x * 0.11f, 5, 5, 13);
    // front() needs at least one skin back from MakeSkins for the single entry passed in.
    Skin sponge = MakeSkins({{"splash", false}}).front();
    Canvas s(150, 150);
    DrawSkin(s, sponge);
    // Draw places the top left corner, hence the 75, half of the sponge's own canvas. The sponge
    // is centred half a cell right of and above the house's centre, at the top corner between the
    // 13th cell, the last painted one, and the 14th. The position repeats the numbers of the House
    // call, so change them together.
    c.Draw(s, {size.x * 0.5f + size.x * 0.11f * 0.5f - 75, size.y * 0.62f - size.x * 0.11f * 0.5f - 75}, 1.0f);
}

void Curtain(Canvas& c) {
    const vec2 size = c.Size();
    c.Clear(VerticalGradient(pal::kTeal, Shade(pal::kTeal, -0.2f), 0, size.y));
    // Soft polka dots so the slide reads as movement.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 7; ++x) {
            // Odd rows move right by half a column, so dots sit between those above. On 540 pixels
            // columns are 90 apart; even rows run from 0 to 540, which is why it takes seven dots
            // to fill six gaps.
            const vec2 at((static_cast<float>(x) + (y % 2 ? 0.5f : 0.0f)) * size.x / 6.0f, (static_cast<float>(y) + 0.5f) * size.y / 11.0f);
            c.Fill(sdf::Circle(at, size.x * 0.045f), pal::kWhite.WithAlpha(0.18f));
        }
    Skin sponge = MakeSkins({{"curtain", false}}).front();
    Canvas s(200, 200);
    DrawSkin(s, sponge);
    c.Draw(s, c.Centre() - 100.0f, 1.0f);
}

void CountdownRing(Canvas& c) {
    const vec2 centre = c.Centre();
    const float r = c.Size().x * 0.4f, w = c.Size().x * 0.11f;
    // The ink ring is wider than the coloured one laid over it, so an edge shows on both its inner
    // and outer side.
    c.Fill(sdf::Ring(centre, r, w + 8), pal::kInk);
    c.Fill(sdf::Ring(centre, r, w), VerticalGradient(pal::kButter, pal::kCoral, centre.y - r, centre.y + r));
    c.Fill(sdf::Ring(centre, r - w * 0.2f, w * 0.2f), pal::kWhite.WithAlpha(0.35f));
}

void Panel(Canvas& c) {
    // The 16 pixels around the body are room for the shadow, which is shifted 10 pixels down.
    const Shape body = sdf::RoundRect(c.Centre(), c.Size() * 0.5f - 16.0f, 48);
    c.Shadow(body, {0, 10}, 14, pal::kShadow);
    c.Fill(body, Shade(pal::kSand, -0.1f));
    const Shape inner = sdf::Grow(body, -10);
    c.Fill(inner, VerticalGradient(pal::kWhite, pal::kCream, inner.min.y, inner.max.y));
}

void PanelHeader(Canvas& c) {
    const Shape band = sdf::RoundRect(c.Centre(), c.Size() * 0.5f - vec2(10, 14), 30);
    c.Shadow(band, {0, 6}, 8, pal::kShadow);
    c.Fill(band, Shade(pal::kCoral, -0.2f));
    c.Fill(sdf::Grow(band, -6), VerticalGradient(Shade(pal::kCoral, 0.2f), pal::kCoral, band.min.y, band.max.y));
}

void AppIcon(Canvas& c) {
    const vec2 size = c.Size();
    const Shape tile = sdf::RoundRect(c.Centre(), size * 0.5f - 4.0f, size.x * 0.22f);
    c.Fill(tile, VerticalGradient(Hex(0xBFE4FA), pal::kSky, 0, size.y));
    // The hill is wider than the tile and reaches below it, to 1.12 of the height, so it is cut to
    // the tile's shape. Otherwise grass would show outside the rounded corners.
    c.Fill(sdf::Intersect(sdf::RoundRect({size.x * 0.5f, size.y * 0.96f}, {size.x * 0.6f, size.y * 0.16f}, 30), tile), pal::kGrass);
    House(c, {size.x * 0.46f, size.y * 0.6f}, size.x * 0.14f, 4, 3, 7);
    Skin sponge = MakeSkins({{"icon", false}}).front();
    Canvas s(220, 220);
    DrawSkin(s, sponge);
    // The sponge's canvas has a fixed 220 pixels, so the scale ties it to the icon's size: 1 at
    // 512 pixels, 0.5 at 256. The position is the top left corner, about (287, 184) at 512.
    c.Draw(s, {size.x * 0.56f, size.y * 0.36f}, size.x / 512.0f);
}

void SwipeHint(Canvas& c) {
    const vec2 size = c.Size();
    const float y = size.y * 0.5f;
    // A trail of fading dots, an arrow head, and the fingertip at the start.
    for (int i = 0; i < 5; ++i) {
        // Five dots run from 30% to 66% of the width while the radius falls from 4% to 2.4% and
        // the white from 0.95 to 0.55 opacity. On 320 pixels that is x from 96 to 211, short of
        // the arrow head at 243.
        const float x = size.x * (0.3f + 0.09f * i);
        const Shape dot = sdf::Circle({x, y}, size.x * (0.04f - 0.004f * i));
        c.Fill(sdf::Grow(dot, 3), pal::kInk.WithAlpha(0.9f - 0.12f * i));
        c.Fill(dot, pal::kWhite.WithAlpha(0.95f - 0.1f * i));
    }
    const vec2 head[] = {{size.x * 0.76f, y - size.y * 0.12f}, {size.x * 0.92f, y}, {size.x * 0.76f, y + size.y * 0.12f}};
    c.Fill(sdf::Grow(sdf::Polygon(head, 4), 5), pal::kInk);
    c.Fill(sdf::Polygon(head, 4), pal::kWhite);
    const Shape tip = sdf::Circle({size.x * 0.2f, y}, size.x * 0.12f);
    c.Fill(sdf::Circle({size.x * 0.2f, y}, size.x * 0.18f), pal::kWhite.WithAlpha(0.35f), 3);
    c.Fill(sdf::Grow(tip, 5), pal::kInk);
    c.Fill(tip, pal::kPeach);
    c.Fill(sdf::Circle({size.x * 0.17f, y - size.x * 0.04f}, size.x * 0.035f), pal::kWhite.WithAlpha(0.7f));
}

}  // namespace

// SpongePicture takes its path from here, so anything that refers to a sponge's picture should do
// the same. The id goes in unchanged: two skins with one id would share a path.
std::string SpongePicturePath(const std::string& id) { return "Images/SpongeImage/Sponge_" + id + "_Image"; }

// Fractions of the tile, bottom place first, as MapPath needs them. Steps are a quarter of the
// height, and the step from 0.125 across the edge to 0.875 of the tile above is a quarter too, so
// the rhythm goes on over stacked tiles.
std::vector<vec2> MapPathPlaces() { return {{0.3f, 0.875f}, {0.7f, 0.625f}, {0.3f, 0.375f}, {0.7f, 0.125f}}; }

// Among the entries written out here, the flag after the size is true for the three whose function
// clears the whole canvas first: Meadow, Splash and Curtain.
std::vector<Picture> MakePictures(const std::vector<Skin>& skins) {
    std::vector<Picture> out;
    for (const Skin& s : skins) out.push_back(SpongePicture(s));
    out.push_back({"Images/SpongeImage/Unavailable", 256, 256, false, [](Canvas& c) {
                       DrawSkin(c, GenericSponge());
                       Caption(c, "?", c.Centre() + vec2(0, 4), 80, 110, pal::kWhite, pal::kInk);
                   }});

    out.push_back({"Images/Sponge_Menu_Image/Item_Available", 256, 256, false,
                   [](Canvas& c) { Frame(c, pal::kCream, pal::kMint, 12); }});
    out.push_back({"Images/Sponge_Menu_Image/Item_Unavailable", 256, 256, false, [](Canvas& c) {
                       Frame(c, pal::kPutty, pal::kStone, 12);
                       IconOn(c, icon::Lock, {c.Size().x * 0.8f, c.Size().y * 0.8f}, 56, pal::kCream);
                   }});
    out.push_back({"Images/Sponge_Menu_Image/Item_Selected", 256, 256, false, [](Canvas& c) {
                       // Laid under the frame: it reaches to 4 pixels from the edge and the tile
                       // to 10, so a band of 6 pixels shows around the tile.
                       c.Fill(sdf::RoundRect(c.Centre(), c.Size() * 0.5f - 4.0f, 46), pal::kButter.WithAlpha(0.7f), 8);
                       Frame(c, Shade(pal::kButter, 0.4f), pal::kGold, 18);
                       const vec2 at(c.Size().x * 0.8f, c.Size().y * 0.2f);
                       c.Fill(sdf::Circle(at, 30), pal::kInk);
                       c.Fill(sdf::Circle(at, 26), pal::kMint);
                       c.Fill(icon::Check(at, 40), pal::kWhite);
                   }});

    out.push_back({"Images/Badges/Rare", 360, 140, false, [](Canvas& c) { Badge(c, pal::kBlue, false); }});
    out.push_back({"Images/Badges/Epic", 360, 140, false, [](Canvas& c) { Badge(c, pal::kPlum, true); }});
    out.push_back({"Images/Icons/Gem", 128, 128, false, [](Canvas& c) { DrawGem(c, c.Centre(), 110); }});
    out.push_back({"Images/Icons/Exclamation", 96, 96, false, [](Canvas& c) {
                       c.Fill(sdf::Circle(c.Centre(), 44), pal::kInk);
                       c.Fill(sdf::Circle(c.Centre(), 40), pal::kCoral);
                       // The outline has the disc's own colour, so it does not show and the mark
                       // stands plain white.
                       Caption(c, "!", c.Centre(), 40, 56, pal::kWhite, pal::kCoral);
                   }});

    out.push_back(RoundButton("Play", pal::kAction, icon::Play));
    out.push_back(RoundButton("Shop", pal::kShop, icon::Bag));
    out.push_back(RoundButton("Settings", pal::kSky, icon::Gear));
    out.push_back(RoundButton("Map", pal::kPeach, icon::Pin));
    out.push_back(RoundButton("Challenging", pal::kPlum, icon::Bolt, pal::kButter));
    out.push_back(RoundButton("Close", pal::kDanger, icon::Cross));
    out.push_back(RoundButton("SoundOn", pal::kTeal, icon::Speaker, pal::kWhite, icon::SoundWaves));
    out.push_back(RoundButton("SoundOff", pal::kStone, icon::Speaker, pal::kWhite, SoundOffCross));
    out.push_back(TextButton("Claim", pal::kAction, "CLAIM"));
    out.push_back(TextButton("ClaimVideo", pal::kVideo, "CLAIM", icon::Video));
    out.push_back({"Images/Buttons/NoThanks", 360, 90, false, [](Canvas& c) {
                       Caption(c, "NO THANKS", c.Centre(), c.Size().x * 0.9f, c.Size().y * 0.5f, pal::kCream, pal::kInk);
                   }});
    out.push_back(TextButton("Spin", pal::kCoral, "SPIN"));
    out.push_back(TextButton("SpinAgain", pal::kVideo, "SPIN AGAIN", icon::Video));
    out.push_back(TextButton("Retry", pal::kAction, "RETRY", icon::Retry));
    out.push_back(TextButton("Leave", pal::kDanger, "LEAVE", icon::Door));
    out.push_back(TextButton("SkipWall", pal::kVideo, "SKIP WALL", icon::Video));
    out.push_back(TextButton("Hint", pal::kVideo, "HINT", icon::Video));
    // The icon is filled with one flat colour here, the same as the top of the gradient in
    // DrawGem.
    out.push_back(TextButton("Buy", pal::kShop, "BUY", icon::Gem, Hex(0x7FE3F0)));
    out.push_back(TextButton("ExtraMovesVideo", pal::kVideo, "+5 MOVES", icon::Video));
    out.push_back(TextButton("Quit", pal::kDanger, "QUIT", icon::Door));
    out.push_back(TextButton("Cancel", pal::kStone, "CANCEL", icon::Cross));
    out.push_back(TextButton("Rate", pal::kGold, "RATE", icon::Star));
    out.push_back({"Images/Buttons/RateStarOn", 128, 128, false, [](Canvas& c) { DrawStar(c, true); }});
    out.push_back({"Images/Buttons/RateStarOff", 128, 128, false, [](Canvas& c) { DrawStar(c, false); }});

    out.push_back({"Images/Tutorial/SwipeHint", 320, 160, false, SwipeHint});
    out.push_back({"Images/Shop/PageKnobOn", 64, 64, false, [](Canvas& c) { Knob(c, true); }});
    out.push_back({"Images/Shop/PageKnobOff", 64, 64, false, [](Canvas& c) { Knob(c, false); }});

    out.push_back({"Images/Wheel/SlotGem", 256, 256, false, [](Canvas& c) { WheelSlot(c, pal::kButter); }});
    out.push_back({"Images/Wheel/SlotSponge", 256, 256, false, [](Canvas& c) { WheelSlot(c, pal::kMint); }});
    out.push_back({"Images/Wheel/Arrow", 128, 160, false, [](Canvas& c) {
                       const vec2 pts[] = {{20, 44}, {108, 44}, {64, 150}};
                       const Shape arrow = sdf::Union(sdf::Polygon(pts, 8), sdf::Circle({64, 50}, 40));
                       c.Shadow(arrow, {0, 6}, 6, pal::kShadow);
                       c.Fill(sdf::Grow(arrow, 5), pal::kInk);
                       // The gradient runs from the top of the circle, 50 - 40 = 10, to the tip of
                       // the triangle at 150, so it spans the joined shape.
                       c.Fill(arrow, VerticalGradient(Shade(pal::kCoral, 0.2f), pal::kCoral, 10, 150));
                       c.Fill(sdf::Circle({64, 50}, 16), pal::kWhite);
                   }});
    // The hint's arrow, laid on the wall: points right as drawn, turned to the slide it shows.
    out.push_back({"Images/Hint/Arrow", 256, 256, false, [](Canvas& c) {
                       // The points mirror each other about y = 128, the middle of the picture, so
                       // a half turn about the centre keeps the shaft on the same line.
                       const vec2 pts[] = {{24, 100}, {150, 100}, {150, 44}, {236, 128},
                                           {150, 212}, {150, 156}, {24, 156}};
                       const Shape arrow = sdf::Polygon(pts, 10);
                       c.Shadow(arrow, {0, 6}, 6, pal::kShadow);
                       c.Fill(sdf::Grow(arrow, 8), pal::kInk);
                       c.Fill(arrow, VerticalGradient(Shade(pal::kButter, 0.2f), pal::kButter, 44, 212));
                   }});
    out.push_back({"Images/Wheel/CrossedOut", 160, 160, false, [](Canvas& c) {
                       const Shape x = icon::Cross(c.Centre(), 150);
                       // Largest first: the ink leaves 5 pixels of the white visible, and the red
                       // leaves 3 of the ink.
                       c.Fill(sdf::Grow(x, 8), pal::kWhite);
                       c.Fill(sdf::Grow(x, 3), pal::kInk);
                       c.Fill(x, pal::kDanger);
                   }});

    out.push_back({"Images/Challenging/LevelIcon", 192, 192, false, [](Canvas& c) {
                       ButtonBody(c, pal::kTeal, 40);
                   }});
    out.push_back({"Images/Challenging/LevelIconAd", 192, 192, false, [](Canvas& c) {
                       ButtonBody(c, pal::kVideo, 40);
                       IconOn(c, icon::Video, {c.Size().x * 0.74f, c.Size().y * 0.26f}, 56);
                   }});
    out.push_back({"Images/Challenging/Tick", 96, 96, false, [](Canvas& c) {
                       c.Fill(sdf::Circle(c.Centre(), 44), pal::kInk);
                       c.Fill(sdf::Circle(c.Centre(), 40), pal::kLeaf);
                       c.Fill(icon::Check(c.Centre(), 64), pal::kWhite);
                   }});

    out.push_back({"Images/Map/Path", 540, 960, false, MapPath});
    out.push_back({"Images/Map/LevelButton", 160, 160, false, [](Canvas& c) { LevelButton(c, pal::kAction, false, false); }});
    out.push_back({"Images/Map/LevelButtonCurrent", 160, 160, false, [](Canvas& c) { LevelButton(c, pal::kCoral, false, true); }});
    out.push_back({"Images/Map/LevelButtonLocked", 160, 160, false, [](Canvas& c) { LevelButton(c, pal::kStone, true, false); }});
    out.push_back({"Images/Map/Background", 540, 540, true, Meadow});
    out.push_back({"Images/Map/Tree1", 192, 256, false, [](Canvas& c) { Tree(c, false); }});
    out.push_back({"Images/Map/Tree2", 192, 256, false, [](Canvas& c) { Tree(c, true); }});
    out.push_back({"Images/Map/Flower", 96, 96, false, Flower});

    out.push_back({"Images/Splash", 540, 960, true, Splash});
    // Effects: a four-pointed twinkle the interface's bursts wear, and the rays behind a sponge
    // just bought or won.
    out.push_back({"Images/Fx/Sparkle", 64, 64, false, [](Canvas& c) {
                       c.Fill(sdf::Circle(c.Centre(), 12), pal::kWhite.WithAlpha(0.55f), 10);
                       c.Fill(sdf::Star(c.Centre(), 30, 7, 4, 1), pal::kWhite);
                       c.Fill(sdf::Circle(c.Centre(), 5), pal::kButter);
                   }});
    out.push_back({"Images/Fx/Rays", 384, 384, false, [](Canvas& c) {
                       // Butter and gold rays by turns, a white glow at the heart; the document
                       // lays them on see-through.
                       const vec2 at = c.Centre();
                       // Twelve rays 30 degrees apart and 14 wide leave gaps of 16. The first goes
                       // from -7 to 7, so it straddles angle 0. An even count keeps the two
                       // colours alternating all the way round.
                       for (int k = 0; k < 12; ++k)
                           c.Fill(sdf::Sector(at, 186, 30.0f * k - 7, 30.0f * k + 7), k % 2 ? pal::kGold : pal::kButter, 4);
                       c.Fill(sdf::Circle(at, 120), pal::kWhite.WithAlpha(0.6f), 70);
                   }});
    out.push_back({"Images/Curtain", 540, 960, true, Curtain});
    out.push_back({"Images/ExtraMovesRing", 256, 256, false, CountdownRing});
    out.push_back({"Images/Panels/Panel", 512, 512, false, Panel});
    out.push_back({"Images/Panels/Header", 480, 120, false, PanelHeader});
    out.push_back({"app_icon", 512, 512, false, AppIcon});
    // The temporary list lives until the loop ends, so its entries can be moved out instead of
    // copied.
    for (Picture& p : MakeSceneryPictures()) out.push_back(std::move(p));
    return out;
}

}  // namespace assets
