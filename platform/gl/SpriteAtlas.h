#pragma once
// Every picture the UI and the materials show. The UI's are packed into a few large RGBA textures
// (pages) so that a whole canvas draws in one call; a material's picture, drawn in a call of its
// own anyway, gets a texture of its own (a page is 16 MB: the scenery's sky would otherwise start
// a second one), as do pictures too large for a page. A picture is placed the first time it is
// drawn and sent again whenever its pixels change (a video frame goes to the same place when its
// size is the same).

#include "engine/render/Texture.h"

#include "platform/gl/Gl.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace facadia::gl {

class SpriteAtlas {
public:
    static constexpr int kPageSize = 2048;

    /// Where a picture is: its page's texture and the picture's corners there (u0, v0, u1, v1;
    /// v0 is the picture's top row).
    struct Place {
        GLuint texture = 0;
        glm::vec4 uv{0.0f};
    };

    SpriteAtlas() = default;
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;
    ~SpriteAtlas();

    /// The picture's place, packing and uploading it as needed (needs a current GL context).
    Place Get(const std::shared_ptr<const engine::Texture>& texture);
    /// As `Get`, for a picture drawn on its own (a material's): a texture of its own the first
    /// time it is placed, with the same transparent border as on a page, so that its edges are
    /// filtered just as they would be there.
    Place Alone(const std::shared_ptr<const engine::Texture>& texture);
    /// A band as wide as a page and `height` texels high, kept from the pictures at the foot of
    /// the first page with room for it (a new page if none has), for what is drawn with them: the
    /// font's glyphs, so that a canvas samples one texture per pixel. Its page's texture; its top
    /// left corner in texels goes to `x`, `y`.
    GLuint Band(int height, int& x, int& y);
    /// Lets the pictures sent since the last call give up their own copy of their pixels: the
    /// GL holds them now, and a loaded picture decodes them again if anything asks.
    void ReleaseSentPixels();
    /// Textures made so far (pages and pictures of their own).
    std::size_t TextureCount() const { return _pages.size() + _own.size(); }

private:
    struct Page {
        GLuint texture = 0;
        int penX = 0, penY = 0, rowHeight = 0;
        int rows = kPageSize;  // the rows pictures may take
    };
    struct Entry {
        std::weak_ptr<const engine::Texture> source;
        std::uint64_t revision = 0;
        int width = 0, height = 0;
        GLuint texture = 0;
        int x = 0, y = 0;  // in its texture: a page, or one of its own with a border
        int textureWidth = kPageSize, textureHeight = kPageSize;
        bool own = false;
        bool bordered = true;  // sent with its transparent border (all but the too large)
    };
    static GLuint MakeTexture(int w, int h, const std::uint8_t* pixels);
    Place Locate(const std::shared_ptr<const engine::Texture>& texture, bool alone);
    bool Reserve(int w, int h, Entry& entry);
    void Upload(const engine::Texture& texture, Entry& entry);

    std::vector<Page> _pages;
    std::vector<GLuint> _own;
    std::unordered_map<const engine::Texture*, Entry> _entries;
    std::vector<std::weak_ptr<const engine::Texture>> _sent;
};

}  // namespace facadia::gl
