#include "platform/gl/TextContrast.h"

#include "platform/gl/GlRenderer.h"

#include "engine/scene/GameObject.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace facadia::gl {
namespace {

// A pixel no text covers changes by no more than rounding between the black and white drawings.
constexpr int kUncovered = 1;
// The share of the ground that must reach the ratio given.
constexpr double kGroundShare = 0.9;

double ChannelToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// Relative luminance of an 8-bit pixel, by table.
struct Luminance {
    std::array<double, 256> linear{};
    Luminance() {
        for (std::size_t i = 0; i < linear.size(); ++i) linear[i] = ChannelToLinear(static_cast<double>(i) / 255.0);
    }
    double Of(const std::uint8_t* p) const { return 0.2126 * linear[p[0]] + 0.7152 * linear[p[1]] + 0.0722 * linear[p[2]]; }
};

const Luminance& Table() {
    static const Luminance table;
    return table;
}

double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The pixels a quad's box covers, rows from the top: [x0, x1) x [y0, y1).
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

Box PixelBox(const std::array<glm::vec2, 4>& q, glm::ivec2 size, int margin) {
    glm::vec2 lo = q[0], hi = q[0];
    for (const glm::vec2& p : q) lo = glm::min(lo, p), hi = glm::max(hi, p);
    Box b{static_cast<int>(std::floor(lo.x)) - margin, size.y - static_cast<int>(std::ceil(hi.y)) - margin,
          static_cast<int>(std::ceil(hi.x)) + margin, size.y - static_cast<int>(std::floor(lo.y)) + margin};
    b.x0 = std::clamp(b.x0, 0, size.x);
    b.x1 = std::clamp(b.x1, 0, size.x);
    b.y0 = std::clamp(b.y0, 0, size.y);
    b.y1 = std::clamp(b.y1, 0, size.y);
    return b;
}

// A plain layer over the whole screen (a panel's dimming backdrop): what lies under it is behind
// the panel.
bool DimsTheScreen(const engine::UiDraw& w, glm::vec2 screen) {
    if (w.kind != engine::UiDraw::Kind::Image || w.sprite || w.color.a <= 0.0f) return false;
    glm::vec2 lo = w.corners[0], hi = w.corners[0];
    for (const glm::vec2& c : w.corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
    return lo.x <= 0.0f && lo.y <= 0.0f && hi.x >= screen.x && hi.y >= screen.y;
}

std::string Hex(glm::vec3 c) {
    const auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return fmt::format("#{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
}

RgbaPicture Draw(GlRenderer& renderer, const engine::RenderList& list, glm::ivec2 pixels) {
    renderer.Redraw(list, pixels);
    return {GlRenderer::ReadPixels(pixels), pixels};
}

}  // namespace

glm::vec3 RgbaPicture::At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4;
    return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
}

double RelativeLuminance(glm::vec3 c) {
    return 0.2126 * ChannelToLinear(c.r) + 0.7152 * ChannelToLinear(c.g) + 0.0722 * ChannelToLinear(c.b);
}

double ContrastRatio(glm::vec3 a, glm::vec3 b) { return Ratio(RelativeLuminance(a), RelativeLuminance(b)); }

TextReading ReadText(const RgbaPicture& shown, const RgbaPicture& dark, const RgbaPicture& light,
                     const std::vector<std::array<glm::vec2, 4>>& glyphs, float opacity) {
    TextReading reading;
    const glm::ivec2 size = shown.size;
    if (glyphs.empty() || size.x <= 0 || dark.size != size || light.size != size) {
        reading.skipped = "hidden";
        return reading;
    }
    const auto at = [&](const RgbaPicture& p, int x, int y) {
        return p.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4;
    };
    const auto covered = [&](int x, int y) {
        const std::uint8_t* d = at(dark, x, y);
        const std::uint8_t* l = at(light, x, y);
        return std::max({l[0] - d[0], l[1] - d[1], l[2] - d[2], 0});
    };
    // The ground is what lies within a few pixels of the glyphs' strokes and no text covers: the
    // gaps between letters, their outline or shadow, the plate or picture right behind them.
    float tallest = 0.0f;
    for (const auto& q : glyphs) {
        glm::vec2 lo = q[0], hi = q[0];
        for (const glm::vec2& p : q) lo = glm::min(lo, p), hi = glm::max(hi, p);
        tallest = std::max(tallest, hi.y - lo.y);
    }
    const int reach = std::clamp(static_cast<int>(std::lround(tallest * 0.06f)), 2, 6);
    // 0 not looked at, 1 covered by this text, 2 ground.
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y), 0);
    const auto cell = [&](int x, int y) -> std::uint8_t& {
        return seen[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)];
    };
    struct Pixel {
        int x, y, cover;
    };
    std::vector<Pixel> in;
    for (const auto& q : glyphs) {
        const Box b = PixelBox(q, size, 0);
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) {
                if (cell(x, y)) continue;
                const int cover = covered(x, y);
                if (cover <= kUncovered) continue;
                cell(x, y) = 1;
                in.push_back({x, y, cover});
            }
    }
    std::vector<double> ground;
    std::vector<glm::ivec2> groundAt;
    for (const Pixel& p : in)
        for (int y = std::max(p.y - reach, 0); y <= std::min(p.y + reach, size.y - 1); ++y)
            for (int x = std::max(p.x - reach, 0); x <= std::min(p.x + reach, size.x - 1); ++x) {
                if ((x - p.x) * (x - p.x) + (y - p.y) * (y - p.y) > reach * reach) continue;  // a round reach
                if (cell(x, y) || covered(x, y) > kUncovered) continue;
                cell(x, y) = 2;
                ground.push_back(Table().Of(at(shown, x, y)));
                groundAt.push_back({x, y});
            }
    int most = 0;
    for (const Pixel& p : in) most = std::max(most, p.cover);
    // Glyphs this size cover some pixels fully: where none shows half of the text's opacity,
    // something lies over it.
    if (static_cast<float>(most) < 127.5f * std::clamp(opacity, 0.2f, 1.0f)) {
        reading.skipped = "hidden";
        return reading;
    }
    // The ink: what the most covered pixels show, the median of each channel.
    std::array<std::vector<std::uint8_t>, 3> channels;
    for (const Pixel& p : in) {
        if (p.cover * 100 < most * 85) continue;
        const std::uint8_t* c = at(shown, p.x, p.y);
        for (std::size_t k = 0; k < 3; ++k) channels[k].push_back(c[k]);
    }
    std::array<std::uint8_t, 3> ink{};
    for (std::size_t k = 0; k < 3; ++k) {
        auto& v = channels[k];
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        ink[k] = v[v.size() / 2];
    }
    reading.ink = glm::vec3(ink[0], ink[1], ink[2]) / 255.0f;
    if (ground.empty()) {
        reading.skipped = "no ground";
        return reading;
    }
    const double inkLuminance = Table().Of(ink.data());
    std::vector<std::size_t> order(ground.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto k = static_cast<std::ptrdiff_t>(static_cast<double>(order.size() - 1) * (1.0 - kGroundShare));
    std::nth_element(order.begin(), order.begin() + k, order.end(), [&](std::size_t a, std::size_t b) {
        return Ratio(inkLuminance, ground[a]) < Ratio(inkLuminance, ground[b]);
    });
    const std::size_t chosen = order[static_cast<std::size_t>(k)];
    reading.ratio = Ratio(inkLuminance, ground[chosen]);
    reading.ground = shown.At(groundAt[chosen].x, groundAt[chosen].y);
    return reading;
}

std::vector<TextReading> ReadTexts(GlRenderer& renderer, const engine::RenderList& list, glm::ivec2 pixels) {
    // Every text of the list: where its glyphs are and what may excuse it.
    struct Item {
        std::size_t canvas = 0, index = 0;  // canvas == canvases.size(): a scene text, `index` in worldTexts
        std::vector<std::array<glm::vec2, 4>> quads;
        glm::vec2 lo{0.0f}, hi{0.0f};  // the quads' bounds, pixels
        float opacity = 1.0f;
        std::string skipped;
        std::size_t pass = 0;
    };
    const glm::vec2 toPixels = glm::vec2(pixels) / glm::max(list.screen, glm::vec2(1.0f));
    const std::size_t scene = list.canvases.size();
    bool anyDimming = false;
    for (const engine::CanvasDraw& canvas : list.canvases)
        for (const engine::UiDraw& w : canvas.widgets) anyDimming = anyDimming || DimsTheScreen(w, list.screen);
    std::vector<Item> items;
    const auto add = [&](Item item) {
        if (item.quads.empty()) return;
        item.lo = item.hi = item.quads[0][0] * toPixels;
        for (auto& q : item.quads)
            for (glm::vec2& p : q) {
                p *= toPixels;
                item.lo = glm::min(item.lo, p);
                item.hi = glm::max(item.hi, p);
            }
        items.push_back(std::move(item));
    };
    for (std::size_t k = 0; k < list.worldTexts.size(); ++k) {
        Item item;
        item.canvas = scene;
        item.index = k;
        item.quads = renderer.GlyphQuads(list.worldTexts[k], list);
        item.opacity = list.worldTexts[k].color.a;
        if (anyDimming) item.skipped = "behind a panel";  // the scene lies under every canvas
        add(std::move(item));
    }
    for (std::size_t c = 0; c < scene; ++c) {
        const auto& widgets = list.canvases[c].widgets;
        for (std::size_t i = 0; i < widgets.size(); ++i) {
            const engine::UiDraw& w = widgets[i];
            if (w.kind != engine::UiDraw::Kind::Text) continue;
            Item item;
            item.canvas = c;
            item.index = i;
            item.quads = renderer.GlyphQuads(w);
            item.opacity = w.color.a;
            // Anything dimming the whole screen later in drawing order puts the text behind a panel.
            bool behind = false;
            for (std::size_t d = c; d < scene && !behind; ++d)
                for (std::size_t j = d == c ? i + 1 : 0; j < list.canvases[d].widgets.size() && !behind; ++j)
                    behind = DimsTheScreen(list.canvases[d].widgets[j], list.screen);
            if (w.disabled) item.skipped = "inactive";
            else if (behind) item.skipped = "behind a panel";
            // A text scrolled mostly out of its view is not there to be read (the clip and the
            // quads are both in the list's units).
            if (w.clip && item.skipped.empty()) {
                float whole = 0.0f, inside = 0.0f;
                for (const auto& q : item.quads) {
                    const glm::vec2 lo = glm::min(q[0], q[2]), hi = glm::max(q[0], q[2]);
                    const glm::vec2 clipLo = glm::max(lo, glm::vec2(w.clip->x, w.clip->y));
                    const glm::vec2 clipHi = glm::min(hi, glm::vec2(w.clip->x + w.clip->width, w.clip->y + w.clip->height));
                    whole += (hi.x - lo.x) * (hi.y - lo.y);
                    inside += std::max(clipHi.x - clipLo.x, 0.0f) * std::max(clipHi.y - clipLo.y, 0.0f);
                }
                if (inside < whole * 0.5f) item.skipped = "scrolled out of view";
            }
            add(std::move(item));
        }
    }
    // Texts drawn black and white together must not reach into each other, or each would take
    // the other's glyphs for its own: they go in separate passes.
    const float apart = 8.0f;
    std::size_t passes = 0;
    for (std::size_t n = 0; n < items.size(); ++n) {
        Item& item = items[n];
        for (item.pass = 0;; ++item.pass) {
            const bool clear = std::none_of(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(n), [&](const Item& o) {
                return o.pass == item.pass && o.lo.x - apart < item.hi.x && item.lo.x - apart < o.hi.x &&
                       o.lo.y - apart < item.hi.y && item.lo.y - apart < o.hi.y;
            });
            if (clear) break;
        }
        passes = std::max(passes, item.pass + 1);
    }
    const RgbaPicture shown = Draw(renderer, list, pixels);
    std::vector<TextReading> readings(items.size());
    for (std::size_t pass = 0; pass < passes; ++pass) {
        engine::RenderList dark = list, light = list;
        for (const Item& item : items) {
            if (item.pass != pass) continue;
            for (engine::RenderList* copy : {&dark, &light}) {
                const glm::vec3 ink(copy == &dark ? 0.0f : 1.0f);
                glm::vec4& colour = item.canvas == scene ? copy->worldTexts[item.index].color
                                                         : copy->canvases[item.canvas].widgets[item.index].color;
                colour = glm::vec4(ink, colour.a);
            }
        }
        const RgbaPicture darkPicture = Draw(renderer, dark, pixels);
        const RgbaPicture lightPicture = Draw(renderer, light, pixels);
        for (std::size_t n = 0; n < items.size(); ++n)
            if (items[n].pass == pass) readings[n] = ReadText(shown, darkPicture, lightPicture, items[n].quads, items[n].opacity);
    }
    Draw(renderer, list, pixels);  // the frame as it was, for whoever reads the framebuffer next
    for (std::size_t n = 0; n < items.size(); ++n) {
        const Item& item = items[n];
        TextReading& r = readings[n];
        if (r.skipped.empty()) r.skipped = item.skipped;
        const engine::GameObject* object = item.canvas == scene ? list.worldTexts[item.index].object
                                                                : list.canvases[item.canvas].widgets[item.index].object;
        r.path = object ? object->Path() : std::string();
        r.text = item.canvas == scene ? list.worldTexts[item.index].text : list.canvases[item.canvas].widgets[item.index].text;
    }
    return readings;
}

std::string Describe(const TextReading& r) {
    if (!r.skipped.empty()) return fmt::format("  --   {:<22}  {}  \"{}\" ({})", "", r.path, r.text, r.skipped);
    return fmt::format("{:5.2f}  {} on {}  {}  \"{}\"", r.ratio, Hex(r.ink), Hex(r.ground), r.path, r.text);
}

}  // namespace facadia::gl
