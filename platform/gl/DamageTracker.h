#pragma once
// Works out which part of the framebuffer a frame must redraw when the back buffer still holds an
// earlier frame. Each frame the renderer hands it every item it draws (a mesh instance, an
// effect, a widget) as a key made from everything that decides the item's pixels and a
// conservative rectangle of the pixels it can touch. What changed since the previous frame is the
// union of the rectangles of the items found in one frame and not in the other, plus, where the
// order of blended items matters, the overlap of two items that swapped places. A back buffer
// holding the frame N frames ago needs the changes of the N - 1 frames in between as well.
// Anything that moves every pixel (the screen's size, the camera, the clear colour) is handed in
// as the frame's global key: when it changes, the whole screen is redrawn.

#include <glm/vec2.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <type_traits>
#include <vector>

namespace facadia::gl {

/// Framebuffer pixels [x0, x1) x [y0, y1), y up from the bottom row.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    /// Nothing inside.
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    /// Pixels inside.
    std::int64_t Area() const { return Empty() ? 0 : std::int64_t{x1 - x0} * (y1 - y0); }
    /// The smallest rectangle holding both (an empty one adds nothing).
    PixelRect United(const PixelRect& o) const;
    /// The pixels inside both.
    PixelRect Intersected(const PixelRect& o) const;
    /// Whether any pixel is inside both.
    bool Overlaps(const PixelRect& o) const { return !Intersected(o).Empty(); }
    bool operator==(const PixelRect&) const = default;
};

/// Folds what decides an item's pixels into a 64-bit key.
class KeyHasher {
public:
    /// Adds raw bytes.
    KeyHasher& Bytes(const void* data, std::size_t size);
    /// Adds a value's bytes (plain data without padding only).
    template <typename T>
    KeyHasher& Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        return Bytes(&value, sizeof(T));
    }
    /// The key of what was added.
    std::uint64_t Key() const;

private:
    std::uint64_t _h = 0x9e3779b97f4a7c15ULL;
};

class DamageTracker {
public:
    /// Frames of changes kept for back buffers older than the previous frame.
    static constexpr int kHistory = 6;

    /// Starts a frame on a framebuffer of `pixels`.
    void Begin(glm::ivec2 pixels);
    /// Records an item drawn this frame. `layer` groups items drawn in one pass; in an ordered
    /// layer (blended) a later item covers an earlier one, so two overlapping items that swap
    /// places change pixels even though neither changed. `rect` is clipped to the screen.
    void Add(std::uint64_t key, PixelRect rect, int layer, bool ordered);
    /// Ends the frame, whose global state (screen, camera, clear colour, anything that moves
    /// every pixel) has the key `global`: the rectangle to redraw into a back buffer holding the
    /// frame `bufferAge` frames ago (0: its contents are unknown). Empty when nothing changed; the
    /// whole screen on the first frame, when the global key changed, or when the age is unknown
    /// or older than the changes kept.
    PixelRect End(std::uint64_t global, int bufferAge);
    /// The whole framebuffer.
    PixelRect Whole() const { return {0, 0, _pixels.x, _pixels.y}; }
    /// What changed from the previous frame to this one (after `End`).
    const PixelRect& Changed() const { return _changed; }
    /// Forgets every earlier frame: the next one is redrawn whole.
    void Reset();

private:
    struct Item {
        std::uint64_t key;
        PixelRect rect;
        int layer;
        bool ordered;
    };
    PixelRect ChangedSincePrevious() const;

    glm::ivec2 _pixels{0};
    std::uint64_t _global = 0;
    bool _havePrevious = false;
    glm::ivec2 _previousPixels{0};
    std::uint64_t _previousGlobal = 0;
    std::vector<Item> _items, _previous;
    /// What changed in each recent frame, the latest first.
    std::deque<PixelRect> _history;
    PixelRect _changed;
};

}  // namespace facadia::gl
