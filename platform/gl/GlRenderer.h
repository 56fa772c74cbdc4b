#pragma once
// Draws the engine's render list with OpenGL, keeping to what OpenGL 3.3 core and OpenGL ES 3.0 /
// WebGL 2 share, so a browser build can use it unchanged. It knows nothing of windows: whoever owns
// the context makes it current, calls `Draw`, and presents the picture.
//
// A frame is drawn in three passes:
//   1. meshes, lit by one light from above the camera's left shoulder plus ambient light, one
//      instanced draw per mesh (materials without a picture differ only in the colour each
//      instance carries; a material with a picture gets a draw of its own);
//   2. particles, trails and 3D text, blended, in one draw;
//   3. the canvases, blended, widgets in order: pictures from the sprite atlas, text from the
//      font's band in one of its pages, fills and rect masks worked out per pixel, in one draw
//      per run of widgets on one page.
//
// When the framebuffer still holds an earlier frame (the caller says how old), only the
// rectangle around what changed since is cleared and drawn again, under a scissor: the software
// rasteriser then touches only the tiles inside it. Items wholly outside it are left out of the
// draws. A plain rectangle of colour over the whole screen (a panel's dimming backdrop) is not
// blended over every pixel but applied to what lies under it as that is drawn.

#include "engine/draw/RenderList.h"

#include "platform/gl/DamageTracker.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/Gl.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/SpriteAtlas.h"

#include <array>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace facadia::gl {

class GlRenderer {
public:
    /// What the last frame cost.
    struct FrameStats {
        int drawCalls = 0;
        std::size_t triangles = 0;
        std::size_t meshInstances = 0;
        std::size_t uiQuads = 0;
        /// The rectangle drawn again (the whole screen on a full redraw; empty when nothing
        /// changed) and its area in pixels.
        PixelRect damage;
        std::int64_t damagedArea = 0;
    };

    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Builds shaders and buffers and loads the font (a GL context must be current); false with
    /// the reason in `error`. The font's metrics become the ones labels measure with; without a
    /// readable font (logged) labels are not drawn.
    bool Init(std::string& error, const std::filesystem::path& fontFile = FontAtlas::DefaultFontPath());
    /// Draws `list` into the current framebuffer, `pixels` in size (the list's screen is mapped
    /// onto it). `bufferAge` says what the framebuffer holds: 0 nothing known (everything is
    /// drawn), N the frame drawn N frames ago (only what changed since is drawn again).
    void Draw(const engine::RenderList& list, glm::ivec2 pixels, int bufferAge = 0);
    /// Draws `list` again in full without counting it as a frame (what a partial redraw must
    /// equal; the frame statistics stay those of the last `Draw`).
    void Redraw(const engine::RenderList& list, glm::ivec2 pixels);
    /// The current framebuffer's pixels, RGBA, rows from the top.
    static std::vector<std::uint8_t> ReadPixels(glm::ivec2 pixels);

    const FrameStats& LastFrame() const { return _stats; }
    /// "OpenGL ES 3.2 Mesa ... / llvmpipe", for the log.
    static std::string Describe();

private:
    struct MeshBuffers {
        std::shared_ptr<const engine::Mesh> mesh;
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
        glm::vec3 lo{0.0f}, hi{0.0f};  // local bounds
        std::uint64_t serial = 0;      // tells buffers made for another mesh at the same address
    };
    struct UiVertex {
        float x, y, u, v, lx, ly;
        float r, g, b, a;
        float fillMethod, fillOrigin, fillClockwise, fillAmount;
        float cx, cy, cw, ch;
        float mode;
        float tr, tg, tb, tm;  // the dimming of later full-screen layers: rgb * tm + (tr, tg, tb)
    };
    struct FxVertex {
        float x, y, z, u, v;
        float r, g, b, a;
        float mode;
    };

    /// A mesh instance as drawn.
    struct MeshItem {
        float distance;
        const glm::mat4* world;
        glm::vec4 colour;
        float sheen;
        PixelRect rect;
        std::uint64_t key;
    };
    /// The instances of one draw: one mesh, one picture.
    struct MeshGroup {
        const engine::MeshBatch* first;
        std::shared_ptr<const engine::Texture> texture;
        std::vector<const engine::MeshBatch*> batches;
        std::vector<MeshItem> items;  // nearest first
    };
    /// Vertices of one effect or widget in `_fx` or `_ui`.
    struct VertexRange {
        std::size_t first = 0, count = 0;
        PixelRect rect;
        GLuint page = 0;  // widgets: the sprite page it samples (0: none)
        int needs = 0;    // widgets: 1 a partial fill
    };

    void Render(const engine::RenderList& list, glm::ivec2 pixels, int bufferAge, bool counted);
    MeshBuffers& Buffers(const std::shared_ptr<const engine::Mesh>& mesh);
    void PrepareMeshes(const engine::RenderList& list);
    void PrepareEffects(const engine::RenderList& list);
    void PrepareCanvases(const engine::RenderList& list);
    void DrawMeshes(const PixelRect& damage);
    void DrawEffects(const PixelRect& damage);
    void DrawCanvases(const PixelRect& damage);
    void AddImage(const engine::UiDraw& w);
    void AddText(const engine::UiDraw& w);
    void AddQuad(const std::array<glm::vec2, 4>& corners, glm::vec4 uv, glm::vec4 colour, const engine::UiDraw& w,
                 float mode, const std::array<glm::vec2, 4>& local);
    void FlushUi(GLuint page, int needs);
    /// A plain, upright, unclipped rectangle over the whole screen, folded into what lies under it.
    bool Backdrop(const engine::UiDraw& w) const;
    /// The pixels a shape can touch: `points` (world space) through the camera, with a margin;
    /// the whole screen when any lies at or behind the camera's plane.
    PixelRect OnScreen(const glm::vec3* points, std::size_t count, const glm::mat4& transform) const;
    /// Screen-space (the list's screen units) bounds of UI vertices, in framebuffer pixels.
    PixelRect OnScreen2D(const UiVertex* vertices, std::size_t count) const;
    void Track(std::uint64_t key, const PixelRect& rect, int layer, bool ordered);
    /// The part of a sprite that has any coverage, as fractions of its rectangle (y up).
    glm::vec4 Content(const std::shared_ptr<const engine::Texture>& texture, engine::SpriteRect rect);

    GlProgram _meshProgram, _texturedMeshProgram, _fxProgram;
    /// The UI program by what a draw holds: [1] with images filled in part, [0] without.
    std::array<GlProgram, 2> _uiPrograms;
    std::shared_ptr<FontAtlas> _font;
    SpriteAtlas _sprites;
    GLuint _white = 0;
    std::unordered_map<const engine::Mesh*, MeshBuffers> _meshes;
    GLuint _instanceBuffer = 0;
    GLuint _fxVao = 0, _fxBuffer = 0;
    GLuint _uiVao = 0, _uiBuffer = 0;
    std::vector<float> _instances;
    std::vector<FxVertex> _fx, _fxBatch;
    std::vector<UiVertex> _ui, _uiBatch;
    std::vector<MeshGroup> _groups;
    std::vector<std::size_t> _groupOrder;  // nearest group first
    std::vector<VertexRange> _fxItems, _uiItems;
    /// While a widget is added: the page it samples and what its quads need.
    GLuint _itemPage = 0;
    int _itemNeeds = 0;
    glm::mat4 _viewProj{1.0f};
    glm::vec3 _eye{0.0f};  // the camera's position, for the wet paint's highlight
    /// What the full-screen layers above the scene do to it: rgb * a + rgb.
    glm::vec4 _sceneTint{0.0f, 0.0f, 0.0f, 1.0f};
    glm::ivec2 _pixels{0};
    glm::vec2 _screen{1.0f};
    DamageTracker _damage;
    bool _tracking = true;
    std::uint64_t _meshSerial = 0;
    struct ContentBox {
        std::weak_ptr<const engine::Texture> texture;
        std::uint64_t revision = 0;
        engine::SpriteRect rect;
        glm::vec4 box{0.0f, 0.0f, 1.0f, 1.0f};
    };
    std::unordered_map<const engine::Texture*, std::vector<ContentBox>> _content;
    FrameStats _stats;
};

}  // namespace facadia::gl
