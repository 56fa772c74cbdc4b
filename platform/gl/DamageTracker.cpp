#include "platform/gl/DamageTracker.h"

#include <algorithm>
#include <numeric>

namespace facadia::gl {

PixelRect PixelRect::United(const PixelRect& o) const {
    if (o.Empty()) return *this;
    if (Empty()) return o;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect PixelRect::Intersected(const PixelRect& o) const {
    PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    if (r.Empty()) return {};
    return r;
}

KeyHasher& KeyHasher::Bytes(const void* data, std::size_t size) {
    // Eight bytes at a time through a multiply-rotate mix; the tail is padded with zeros.
    const auto* p = static_cast<const unsigned char*>(data);
    while (size > 0) {
        std::uint64_t word = 0;
        const std::size_t n = std::min<std::size_t>(size, 8);
        std::memcpy(&word, p, n);
        _h ^= word + 0x9e3779b97f4a7c15ULL + (_h << 6) + (_h >> 2);
        _h *= 0xff51afd7ed558ccdULL;
        _h ^= _h >> 33;
        p += n;
        size -= n;
    }
    return *this;
}

std::uint64_t KeyHasher::Key() const {
    std::uint64_t h = _h;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

void DamageTracker::Begin(glm::ivec2 pixels) {
    _pixels = pixels;
    _items.clear();
}

void DamageTracker::Add(std::uint64_t key, PixelRect rect, int layer, bool ordered) {
    // The layer is part of the key: an item only matches its like in the same pass.
    const std::uint64_t k = KeyHasher().Add(key).Add(layer).Key();
    _items.push_back({k, rect.Intersected(Whole()), layer, ordered});
}

PixelRect DamageTracker::ChangedSincePrevious() const {
    if (!_havePrevious || _previousPixels != _pixels || _previousGlobal != _global) return Whole();
    // Pair the items of both frames by key (the k-th copy of a key with the k-th copy); whatever
    // is left unpaired appeared, went or changed.
    const auto byKey = [](const std::vector<Item>& items) {
        std::vector<std::size_t> order(items.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return items[a].key != items[b].key ? items[a].key < items[b].key : a < b;
        });
        return order;
    };
    const std::vector<std::size_t> now = byKey(_items), before = byKey(_previous);
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> earlier(_items.size(), kNone);  // each item's place last frame
    PixelRect changed;
    std::size_t a = 0, b = 0;
    while (a < now.size() || b < before.size()) {
        if (b == before.size() || (a < now.size() && _items[now[a]].key < _previous[before[b]].key)) {
            changed = changed.United(_items[now[a++]].rect);
        } else if (a == now.size() || _previous[before[b]].key < _items[now[a]].key) {
            changed = changed.United(_previous[before[b++]].rect);
        } else {
            earlier[now[a++]] = before[b++];
        }
    }
    // Blended items that kept their keys but swapped places: the pixels where both lie change.
    // Most frames keep the order, which one pass shows.
    std::size_t last = 0;
    bool inOrder = true;
    for (std::size_t i = 0; i < _items.size() && inOrder; ++i) {
        if (!_items[i].ordered || earlier[i] == kNone) continue;
        if (earlier[i] < last) inOrder = false;
        last = earlier[i];
    }
    if (inOrder) return changed;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (!_items[i].ordered || earlier[i] == kNone) continue;
        for (std::size_t j = i + 1; j < _items.size(); ++j) {
            if (!_items[j].ordered || earlier[j] == kNone || _items[j].layer != _items[i].layer) continue;
            if (earlier[j] < earlier[i]) changed = changed.United(_items[i].rect.Intersected(_items[j].rect));
        }
    }
    return changed;
}

PixelRect DamageTracker::End(std::uint64_t global, int bufferAge) {
    _global = global;
    _changed = ChangedSincePrevious();
    _history.push_front(_changed);
    while (_history.size() > static_cast<std::size_t>(kHistory)) _history.pop_back();
    _havePrevious = true;
    _previousPixels = _pixels;
    _previousGlobal = _global;
    std::swap(_previous, _items);
    _items.clear();
    // The back buffer holds frame n - age: it lacks the changes of frames n - age + 1 .. n.
    if (bufferAge <= 0 || static_cast<std::size_t>(bufferAge) > _history.size()) return Whole();
    PixelRect damage;
    for (int i = 0; i < bufferAge; ++i) damage = damage.United(_history[static_cast<std::size_t>(i)]);
    return damage.Intersected(Whole());
}

void DamageTracker::Reset() {
    _havePrevious = false;
    _previous.clear();
    _history.clear();
}

}  // namespace facadia::gl
