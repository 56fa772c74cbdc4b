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
//   3. the canvases, blended, widgets in order: pictures from the sprite atlas, text from the font
//      atlas, fills and rect masks worked out per pixel, in one draw per atlas page in use.

#include "engine/render/RenderList.h"

#include "platform/gl/FontAtlas.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/SpriteAtlas.h"

#include <array>
#include <epoxy/gl.h>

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
    /// onto it).
    void Draw(const engine::RenderList& list, glm::ivec2 pixels);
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
    };
    struct UiVertex {
        float x, y, u, v, lx, ly;
        float r, g, b, a;
        float fillMethod, fillOrigin, fillClockwise, fillAmount;
        float cx, cy, cw, ch;
        float mode;
    };
    struct FxVertex {
        float x, y, z, u, v;
        float r, g, b, a;
        float mode;
    };

    MeshBuffers& Buffers(const std::shared_ptr<const engine::Mesh>& mesh);
    void DrawMeshes(const engine::RenderList& list);
    void DrawEffects(const engine::RenderList& list);
    void DrawCanvases(const engine::RenderList& list);
    void AddImage(const engine::UiDraw& w);
    void AddText(const engine::UiDraw& w);
    void AddQuad(const std::array<glm::vec2, 4>& corners, glm::vec4 uv, glm::vec4 colour, const engine::UiDraw& w,
                 float mode, const std::array<glm::vec2, 4>& local);
    void FlushUi(GLuint page);
    /// The part of a sprite that has any coverage, as fractions of its rectangle (y up).
    glm::vec4 Content(const std::shared_ptr<const engine::Texture>& texture, engine::SpriteRect rect);

    GlProgram _meshProgram, _texturedMeshProgram, _fxProgram;
    /// The UI program by what a draw holds: 1 filled images, 2 glyphs.
    std::array<GlProgram, 4> _uiPrograms;
    int _uiNeeds = 0;
    std::shared_ptr<FontAtlas> _font;
    SpriteAtlas _sprites;
    GLuint _white = 0;
    std::unordered_map<const engine::Mesh*, MeshBuffers> _meshes;
    GLuint _instanceBuffer = 0;
    GLuint _fxVao = 0, _fxBuffer = 0;
    GLuint _uiVao = 0, _uiBuffer = 0;
    std::vector<float> _instances;
    std::vector<FxVertex> _fx;
    std::vector<UiVertex> _ui;
    GLuint _uiPage = 0;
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
