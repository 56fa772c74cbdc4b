#include "platform/gl/SpriteAtlas.h"

#include <algorithm>
#include <iterator>

namespace facadia::gl {
namespace {
constexpr int kPadding = 2;  // transparent border, so filtering never reads a neighbour
}

SpriteAtlas::~SpriteAtlas() {
    for (const Page& p : _pages) glDeleteTextures(1, &p.texture);
    for (GLuint t : _own) glDeleteTextures(1, &t);
}

GLuint SpriteAtlas::MakeTexture(int w, int h, const std::uint8_t* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

bool SpriteAtlas::Reserve(int w, int h, Entry& entry) {
    const int pw = w + 2 * kPadding, ph = h + 2 * kPadding;
    if (pw > kPageSize || ph > kPageSize) return false;
    for (Page& page : _pages) {
        // The rest of the current row, or a new row under it. A page without room is left as it
        // was: the rest of its row still takes the next smaller picture.
        const bool newRow = page.penX + pw > kPageSize;
        const int x = newRow ? 0 : page.penX;
        const int y = newRow ? page.penY + page.rowHeight : page.penY;
        if (y + ph > page.rows) continue;
        if (newRow) page.rowHeight = 0;
        entry.texture = page.texture;
        entry.x = x + kPadding;
        entry.y = y + kPadding;
        page.penX = x + pw;
        page.penY = y;
        page.rowHeight = std::max(page.rowHeight, ph);
        return true;
    }
    // Left unset: only the pictures and their borders are ever sampled, and each is sent with its
    // border. A page of 16 MB written whole would be that much memory touched, and time, before
    // the first frame.
    _pages.push_back({MakeTexture(kPageSize, kPageSize, nullptr), 0, 0, 0});
    return Reserve(w, h, entry);
}

GLuint SpriteAtlas::Band(int height, int& x, int& y) {
    height = std::clamp(height, 1, kPageSize - 2 * kPadding);
    // The first page with room for it under its pictures, or a new one.
    auto page = std::find_if(_pages.begin(), _pages.end(), [&](const Page& p) {
        return p.rows == kPageSize && p.penY + p.rowHeight + kPadding + height <= kPageSize;
    });
    if (page == _pages.end()) {
        _pages.push_back({MakeTexture(kPageSize, kPageSize, nullptr), 0, 0, 0});
        page = std::prev(_pages.end());
    }
    // The pictures above keep their own transparent border; the band starts past one more.
    page->rows = kPageSize - height - kPadding;
    x = 0;
    y = kPageSize - height;
    return page->texture;
}

void SpriteAtlas::Upload(const engine::Texture& texture, Entry& entry) {
    const int w = texture.Width(), h = texture.Height();
    const int pw = w + 2 * kPadding, ph = h + 2 * kPadding;
    const auto row = static_cast<std::size_t>(w) * 4, paddedRow = static_cast<std::size_t>(pw) * 4;
    // The picture with its transparent border, made for this upload only: pictures are sent
    // once, and the largest is megabytes.
    std::vector<std::uint8_t> padded(paddedRow * static_cast<std::size_t>(ph), 0);
    const std::uint8_t* pixels = texture.Pixels().data();
    for (int y = 0; y < h; ++y)
        std::copy_n(pixels + static_cast<std::size_t>(y) * row, row,
                    padded.data() + static_cast<std::size_t>(y + kPadding) * paddedRow + kPadding * 4);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, entry.x - kPadding, entry.y - kPadding, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE,
                    padded.data());
    entry.revision = texture.Revision();
}

SpriteAtlas::Place SpriteAtlas::Get(const std::shared_ptr<const engine::Texture>& texture) { return Locate(texture, false); }

SpriteAtlas::Place SpriteAtlas::Alone(const std::shared_ptr<const engine::Texture>& texture) { return Locate(texture, true); }

SpriteAtlas::Place SpriteAtlas::Locate(const std::shared_ptr<const engine::Texture>& texture, bool alone) {
    const engine::Texture& t = *texture;
    const int w = t.Width(), h = t.Height();
    if (w <= 0 || h <= 0) return {};
    // Asked only when the pixels are to be sent: a picture already here may have let them go.
    const auto whole = [&] { return t.Pixels().size() >= static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4; };
    auto it = _entries.find(&t);
    // A texture freed and another made at the same address is a new picture.
    if (it != _entries.end() && it->second.source.lock() != texture) {
        _entries.erase(it);
        it = _entries.end();
    }
    if (it != _entries.end() && (it->second.width != w || it->second.height != h)) {
        // A new size (a video of another size): a new place; the old one stays unused.
        _entries.erase(it);
        it = _entries.end();
    }
    if (it == _entries.end()) {
        if (!whole()) return {};
        Entry entry;
        entry.source = texture;
        entry.width = w;
        entry.height = h;
        if (alone && w + 2 * kPadding <= kPageSize && h + 2 * kPadding <= kPageSize) {
            entry.own = true;
            entry.textureWidth = w + 2 * kPadding;
            entry.textureHeight = h + 2 * kPadding;
            entry.texture = MakeTexture(entry.textureWidth, entry.textureHeight, nullptr);
            entry.x = entry.y = kPadding;
            _own.push_back(entry.texture);
            Upload(t, entry);
        } else if (alone || !Reserve(w, h, entry)) {
            entry.own = true;
            entry.bordered = false;
            entry.textureWidth = w;
            entry.textureHeight = h;
            entry.texture = MakeTexture(w, h, t.Pixels().data());
            entry.revision = t.Revision();
            _own.push_back(entry.texture);
        } else {
            Upload(t, entry);
        }
        it = _entries.emplace(&t, entry).first;
        _sent.push_back(texture);
    } else if (it->second.revision != t.Revision()) {
        if (!whole()) return {};
        _sent.push_back(texture);
        if (!it->second.bordered) {
            glBindTexture(GL_TEXTURE_2D, it->second.texture);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, t.Pixels().data());
            it->second.revision = t.Revision();
        } else {
            Upload(t, it->second);
        }
    }
    const Entry& e = it->second;
    const float tw = static_cast<float>(e.textureWidth), th = static_cast<float>(e.textureHeight);
    const float x = static_cast<float>(e.x), y = static_cast<float>(e.y);
    return {e.texture, {x / tw, y / th, (x + static_cast<float>(w)) / tw, (y + static_cast<float>(h)) / th}};
}

void SpriteAtlas::ReleaseSentPixels() {
    for (const std::weak_ptr<const engine::Texture>& sent : _sent)
        if (const auto texture = sent.lock()) texture->ReleasePixels();
    _sent.clear();
}

}  // namespace facadia::gl
