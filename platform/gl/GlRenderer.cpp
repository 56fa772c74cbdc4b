/*
 * Draws a render list with OpenGL, touching only the pixels that changed since the buffer was last
 * drawn. Render first lays everything out on the CPU: canvases, then meshes, then effects, each
 * item with its screen rectangle and a key hashed from what decides its pixels. The damage tracker
 * turns those into one rectangle, and the Draw functions then send the items that overlap it,
 * under a scissor. The canvases come first because they set the scene tint, which the clear
 * colour, the meshes and the effects use. Init must have succeeded, and its GL context must be
 * current, before a frame is drawn.
 */
#include "platform/gl/GlRenderer.h"

#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace facadia::gl {
namespace {

// Floats per mesh instance: the world matrix, the colour and the sheen.
constexpr std::size_t kInstanceFloats = 21;

// Locations 0 to 2 advance per vertex and 3 to 8 per instance; they must match the Attribute calls
// in Buffers and DrawMeshes. A face turned away from the light gets 0.62 of its colour and one
// facing it 1.04, which is why the fragment shader caps the colour at 1. A sheen of 0 adds no
// gloss; a sheen of 1 mixes in at most 0.88 white.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in float aSheen;
uniform mat4 uViewProj;
uniform vec3 uLight;
uniform vec3 uEye;
out vec2 vUV;
out vec4 vColor;
void main() {
    mat4 model = mat4(aM0, aM1, aM2, aM3);
    vec4 world = model * vec4(aPos, 1.0);
    gl_Position = uViewProj * world;
    // Lit per vertex: the software rasteriser pays for every instruction per pixel.
    vec3 n = normalize(mat3(model) * aNormal);
    float light = 0.62 + 0.42 * max(dot(n, uLight), 0.0);
    // Wet paint: lifted and glossy, the highlight varying across the face from corner to corner.
    vec3 halfway = normalize(uLight + normalize(uEye - world.xyz));
    float gloss = aSheen * (0.18 + 0.7 * pow(max(dot(n, halfway), 0.0), 6.0));
    vUV = aUV;
    vColor = vec4(mix(aColor.rgb * light, vec3(1.0), gloss), aColor.a);
}
)";

// TEXTURED 0: plain colour. The software rasteriser runs both sides of a branch, so what a draw
// does not need is left out of its program rather than skipped at run time.
constexpr const char* kMeshFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uTextureRect;  // where the picture is on its page
uniform vec4 uTint;         // a dimming laid over the scene: rgb * a + tint
out vec4 fragColor;
void main() {
    vec4 base = vColor;
#if TEXTURED
    vec4 picture = texture(uTexture, mix(uTextureRect.xy, uTextureRect.zw, vec2(vUV.x, 1.0 - vUV.y)));
    // Where a picture laid on a surface is transparent, the surface behind it shows.
    if (picture.a < 0.5) discard;
    base *= picture;
#endif
    fragColor = vec4(min(base.rgb, vec3(1.0)) * uTint.a + uTint.rgb, 1.0);
}
)";

// Positions arrive in world space, since PrepareEffects builds the quads on the CPU, so there is
// no model matrix. The mode is flat because it selects a branch and must not be interpolated. In
// the fragment shader a particle's d runs from 0 at the centre to 1 at the edge: it is opaque up
// to two thirds of the radius, then fades, so d = 0.8 gives an alpha of 0.6.
constexpr const char* kFxVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
flat out float vMode;
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
    vUV = aUV;
    vColor = aColor;
    vMode = aMode;
}
)";

// Modes: 0 a soft round particle, 1 a glyph (its coverage in the page's alpha), 2 plain colour
// (trails).
constexpr const char* kFxFragment = R"(
in vec2 vUV;
in vec4 vColor;
flat in float vMode;
uniform sampler2D uFont;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
    float a = 1.0;
    if (vMode < 0.5) {
        float d = length(vUV - vec2(0.5)) * 2.0;
        a = clamp((1.0 - d) * 3.0, 0.0, 1.0);
    } else if (vMode < 1.5) {
        a = texture(uFont, vUV).a;
    }
    if (a * vColor.a <= 0.002) discard;
    fragColor = vec4(vColor.rgb * uTint.a + uTint.rgb, vColor.a * a);
}
)";

// Positions are in screen units from the lower left, so half of uScreen lands on 0 in clip space;
// vPixel carries the same units for the clip test. Fills are judged on vLocal: a horizontal amount
// of 0.3 keeps x up to 0.3, or from 0.7 with origin 1. A radial fill with origin 0 starts at the
// bottom: the point straight to the right is swept after a quarter turn counterclockwise, or after
// three quarters clockwise.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aFill;
layout(location = 5) in vec4 aClip;
layout(location = 6) in float aMode;
layout(location = 7) in vec4 aTint;
uniform vec2 uScreen;
out vec2 vUV;
out vec2 vLocal;
out vec2 vPixel;
out vec4 vColor;
flat out vec4 vFill;
flat out vec4 vClip;
flat out float vMode;
flat out vec4 vTint;
void main() {
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vTint = aTint;
    vUV = aUV;
    vLocal = aLocal;
    vPixel = aPos;
    vColor = aColor;
    vFill = aFill;
    vClip = aClip;
    vMode = aMode;
}
)";

// Fill: x method (0 none, 1 horizontal, 2 vertical, 3 radial), y origin, z clockwise, w amount.
// Clip: x, y, width, height in pixels; a negative width clips nothing.
// Modes: 0 a picture from the sprite page (glyphs are pictures there too), 2 plain colour. FILL
// says whether the draw holds images filled in part (left out otherwise: see the mesh fragment
// shader).
constexpr const char* kUiFragment = R"(
in vec2 vUV;
in vec2 vLocal;
in vec2 vPixel;
in vec4 vColor;
flat in vec4 vFill;
flat in vec4 vClip;
flat in float vMode;
flat in vec4 vTint;  // the dimming of plain full-screen layers drawn later: rgb * a + tint
uniform sampler2D uSprite;
out vec4 fragColor;
#if FILL
const float TAU = 6.28318530718;
bool covered() {
    float amount = vFill.w;
    if (vFill.x < 0.5 || amount >= 1.0) return true;
    if (amount <= 0.0) return false;
    if (vFill.x < 1.5) return vFill.y > 0.5 ? vLocal.x >= 1.0 - amount : vLocal.x <= amount;
    if (vFill.x < 2.5) return vFill.y > 0.5 ? vLocal.y >= 1.0 - amount : vLocal.y <= amount;
    vec2 d = vLocal - vec2(0.5);
    if (d.x == 0.0 && d.y == 0.0) return true;
    float start = vFill.y < 0.5 ? -TAU / 4.0 : (vFill.y < 1.5 ? 0.0 : (vFill.y < 2.5 ? TAU / 4.0 : TAU / 2.0));
    float swept = atan(d.y, d.x) - start;
    if (vFill.z > 0.5) swept = -swept;
    swept = mod(swept, TAU);
    return swept <= amount * TAU;
}
#endif
void main() {
    if (vClip.z >= 0.0 && (vPixel.x < vClip.x || vPixel.y < vClip.y || vPixel.x > vClip.x + vClip.z ||
                           vPixel.y > vClip.y + vClip.w)) discard;
#if FILL
    if (!covered()) discard;
#endif
    vec4 c = vColor;
    if (vMode < 0.5) c *= texture(uSprite, vUV);
    if (c.a <= 0.002) discard;
    fragColor = vec4(c.rgb * vTint.a + vTint.rgb, c.a);
}
)";

// GL stores the pointer in the bound vertex array together with the buffer bound to
// GL_ARRAY_BUFFER at this moment, so both must be bound before the call. The offset is in bytes
// into that buffer.
void Attribute(GLuint index, GLint size, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

// A point of a widget's rectangle, given as fractions (0,0 lower left .. 1,1 upper right), on
// screen: the corners carry rotation and scale.
glm::vec2 OnWidget(const std::array<glm::vec2, 4>& c, glm::vec2 f) {
    // Goes from the lower left corner along the bottom edge (to corner 3) and the left edge (to
    // corner 1); corner 2 is not read, so the shape is taken as a parallelogram. With corners
    // (10,10), (10,30), (50,30), (50,10) the fraction (0.5, 0.5) gives (30, 20).
    return c[0] + (c[3] - c[0]) * f.x + (c[1] - c[0]) * f.y;
}

}  // namespace

GlRenderer::GlRenderer() = default;

// Needs the GL context still current. The metrics are reset only if the installed ones are this
// renderer's own font, so that a font installed by someone else stays.
GlRenderer::~GlRenderer() {
    // Labels measure with the stand-in again once this font is gone.
    if (_font && &engine::FontMetrics::Current() == _font.get()) engine::FontMetrics::Install(nullptr);
    for (auto& [key, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    // GL ignores the name 0 in these calls, so entries that hold 0 need no test.
    const GLuint buffers[] = {_instanceBuffer, _fxBuffer, _uiBuffer};
    glDeleteBuffers(3, buffers);
    const GLuint arrays[] = {_fxVao, _uiVao};
    glDeleteVertexArrays(2, arrays);
    if (_white) glDeleteTextures(1, &_white);
}

// glGetString returns null when it fails, for instance without a current context, and a
// std::string must not be built from null; a question mark stands in.
std::string GlRenderer::Describe() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");
}

// Stops at the first shader that does not build, with the reason in the error; a font that cannot
// be read is only logged. Render reads the font object without a test, so Init has to run before
// the first Draw or Redraw.
bool GlRenderer::Init(std::string& error, const std::filesystem::path& fontFile) {
    // The define goes in front of the body, not of the whole source: Build still puts the version
    // line before it, and GLSL wants that line first.
    if (!_meshProgram.Build(kMeshVertex, (std::string("#define TEXTURED 0\n") + kMeshFragment).c_str(), error)) return false;
    if (!_texturedMeshProgram.Build(kMeshVertex, (std::string("#define TEXTURED 1\n") + kMeshFragment).c_str(), error))
        return false;
    if (!_fxProgram.Build(kFxVertex, kFxFragment, error)) return false;
    // The index into the programs is the value FlushUi receives as needs: 0 for the program
    // without the fill code, 1 for the one with it.
    for (int fill = 0; fill < 2; ++fill) {
        const std::string defines = fmt::format("#define FILL {}\n", fill);
        if (!_uiPrograms[static_cast<std::size_t>(fill)].Build(kUiVertex, (defines + kUiFragment).c_str(), error))
            return false;
    }
    auto font = std::make_shared<FontAtlas>();
    std::string fontError;
    // Without the font the game still runs; its labels are not drawn.
    if (!font->Load(fontFile, fontError))
        engine::Log::Error("Renderer: {}; labels are not drawn (install fonts-quicksand)", fontError);
    // The glyphs live in a band of a sprite page, so that a canvas samples one texture per pixel
    // whether it shows a picture or a glyph there.
    static_assert(FontAtlas::kWidth == SpriteAtlas::kPageSize, "the font's band is as wide as a page");
    int bandX = 0, bandY = 0;
    // The band is set aside whether or not the font was read. Band returns the page's texture and
    // writes where the band begins, and the font then places its glyphs relative to that corner.
    const GLuint page = _sprites.Band(FontAtlas::kHeight, bandX, bandY);
    font->PlaceIn(page, SpriteAtlas::kPageSize, bandX, bandY);
    _font = font;
    // Only a font that was read takes over measuring; otherwise labels keep the metrics they had.
    if (font->Loaded()) engine::FontMetrics::Install(_font);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    // One white texel, bound by FlushUi when a batch has no sprite page. The filters have to be
    // set because GL's default minifying filter expects mipmaps, without which the texture would
    // be incomplete.
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // This buffer gets no vertex array of its own: DrawMeshes points the mesh's array into it at
    // each draw.
    glGenBuffers(1, &_instanceBuffer);

    glGenVertexArrays(1, &_fxVao);
    glGenBuffers(1, &_fxBuffer);
    // The locations and sizes below follow kFxVertex. An offset names the first of a run of
    // floats: the one at r covers the four colour components, so the fields of FxVertex must stay
    // together in that order.
    glBindVertexArray(_fxVao);
    glBindBuffer(GL_ARRAY_BUFFER, _fxBuffer);
    constexpr GLsizei fx = sizeof(FxVertex);
    Attribute(0, 3, fx, offsetof(FxVertex, x));
    Attribute(1, 2, fx, offsetof(FxVertex, u));
    Attribute(2, 4, fx, offsetof(FxVertex, r));
    Attribute(3, 1, fx, offsetof(FxVertex, mode));

    glGenVertexArrays(1, &_uiVao);
    glGenBuffers(1, &_uiBuffer);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiBuffer);
    constexpr GLsizei ui = sizeof(UiVertex);
    // The same scheme for kUiVertex: fillMethod starts method, origin, direction and amount, cx
    // starts the clip's x, y, width and height, and tr starts the tint's three colours and its
    // factor. Reordering UiVertex means changing both this list and the initialiser in AddQuad.
    Attribute(0, 2, ui, offsetof(UiVertex, x));
    Attribute(1, 2, ui, offsetof(UiVertex, u));
    Attribute(2, 2, ui, offsetof(UiVertex, lx));
    Attribute(3, 4, ui, offsetof(UiVertex, r));
    Attribute(4, 4, ui, offsetof(UiVertex, fillMethod));
    Attribute(5, 4, ui, offsetof(UiVertex, cx));
    Attribute(6, 1, ui, offsetof(UiVertex, mode));
    Attribute(7, 4, ui, offsetof(UiVertex, tr));
    glBindVertexArray(0);
    engine::Log::Info("Renderer: {}", Describe());
    return true;
}

// Uploads a mesh the first time it is asked for and returns the stored objects after that. The map
// is keyed by address and the entry also compares its mesh pointer. A hit does not look at the
// vertices again, so they are taken as fixed once uploaded.
GlRenderer::MeshBuffers& GlRenderer::Buffers(const std::shared_ptr<const engine::Mesh>& mesh) {
    auto it = _meshes.find(mesh.get());
    if (it != _meshes.end() && it->second.mesh == mesh) return it->second;
    MeshBuffers b;
    b.mesh = mesh;
    b.lo = mesh->BoundsMin();
    b.hi = mesh->BoundsMax();
    // A fresh number for each upload. It stands for the geometry in the damage keys, so a mesh
    // uploaded anew does not pass for what was drawn before.
    b.serial = ++_meshSerial;
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vertices);
    glGenBuffers(1, &b.indices);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(engine::MeshVertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = sizeof(engine::MeshVertex);
    Attribute(0, 3, stride, offsetof(engine::MeshVertex, position));
    Attribute(1, 3, stride, offsetof(engine::MeshVertex, normal));
    Attribute(2, 2, stride, offsetof(engine::MeshVertex, uv));
    // The index buffer binding belongs to the vertex array, so it is made while the array is
    // bound, and the draw needs no further index binding.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    b.indexCount = static_cast<GLsizei>(mesh->indices.size());
    // Per-instance matrix columns and colour come from the instance buffer, set per draw.
    for (GLuint i = 3; i <= 8; ++i) glVertexAttribDivisor(i, 1);
    // Unbound so that a later index buffer binding does not end up in this mesh's array.
    glBindVertexArray(0);
    // The address is known but belongs to another mesh: the old GL objects are deleted before
    // their names are overwritten, as nothing else would free them.
    if (it != _meshes.end()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vertices);
        glDeleteBuffers(1, &it->second.indices);
        it->second = b;
        return it->second;
    }
    return _meshes.emplace(mesh.get(), b).first->second;
}

// The normal way to draw a frame: the counters start from zero, and the damage tracker uses the
// buffer's age to decide how much has to be drawn again.
void GlRenderer::Draw(const engine::RenderList& list, glm::ivec2 pixels, int bufferAge) {
    _stats = {};
    Render(list, pixels, bufferAge, true);
}

// Draws the whole frame without consulting or changing the damage tracker, so the next Draw
// compares with the last Draw and not with this one. The counters are put back, so they still
// describe that Draw.
void GlRenderer::Redraw(const engine::RenderList& list, glm::ivec2 pixels) {
    const FrameStats kept = _stats;
    Render(list, pixels, 0, false);
    _stats = kept;
}

// Reports one item to the damage tracker, or nothing during Redraw. The layers in use are 0 for
// meshes, 1 for effects and 2 for widgets.
void GlRenderer::Track(std::uint64_t key, const PixelRect& rect, int layer, bool ordered) {
    if (_tracking) _damage.Add(key, rect, layer, ordered);
}

// Returns a pixel rectangle around the projected points, and must not come out too small, since
// whatever falls outside it may be left undrawn. Points from -0.5 to 0.5 across an 800 pixel
// window span 200 to 600, or 198 to 602 with the margin. No points give an empty rectangle.
PixelRect GlRenderer::OnScreen(const glm::vec3* points, std::size_t count, const glm::mat4& transform) const {
    const PixelRect whole{0, 0, _pixels.x, _pixels.y};
    if (count == 0) return {};
    glm::vec2 lo{1e30f}, hi{-1e30f};
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec4 clip = transform * glm::vec4(points[i], 1.0f);
        // At or behind the camera's plane a point has no place on screen: assume everything.
        if (!(clip.w > 1e-5f)) return whole;
        // The perspective divide. It holds only for w above zero, which the test before it makes
        // sure of; written with a negation, that test also catches a w that is not a number.
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) || !std::isfinite(hi.y)) return whole;
    // Only -1 to 1 is visible, so pulling the low end up to -2 and the high end down to 2 changes
    // nothing on screen, and spares the integer conversion the extreme values a point near the
    // camera's plane gives.
    lo = glm::max(lo, glm::vec2(-2.0f));
    hi = glm::min(hi, glm::vec2(2.0f));
    const glm::vec2 size(_pixels);
    const glm::vec2 a = (lo * 0.5f + 0.5f) * size, b = (hi * 0.5f + 0.5f) * size;
    // Two pixels of margin: rasterisation rules and filtered edges.
    return PixelRect{static_cast<int>(std::floor(a.x)) - 2, static_cast<int>(std::floor(a.y)) - 2,
                     static_cast<int>(std::ceil(b.x)) + 2, static_cast<int>(std::ceil(b.y)) + 2}
        .Intersected(whole);
}

// The counterpart of OnScreen for widgets, whose vertices are in screen units and need no
// projection. The mask is read from the first vertex alone, which is enough because AddQuad gives
// every vertex of a widget the same clip.
PixelRect GlRenderer::OnScreen2D(const UiVertex* vertices, std::size_t count) const {
    if (count == 0) return {};
    glm::vec2 lo{vertices[0].x, vertices[0].y}, hi = lo;
    for (std::size_t i = 1; i < count; ++i) {
        lo = glm::min(lo, glm::vec2(vertices[i].x, vertices[i].y));
        hi = glm::max(hi, glm::vec2(vertices[i].x, vertices[i].y));
    }
    if (vertices[0].cw >= 0.0f) {  // a rect mask: nothing outside it shows
        lo = glm::max(lo, glm::vec2(vertices[0].cx, vertices[0].cy));
        hi = glm::min(hi, glm::vec2(vertices[0].cx + vertices[0].cw, vertices[0].cy + vertices[0].ch));
        if (hi.x < lo.x || hi.y < lo.y) return {};
    }
    // From screen units to pixels: on a 1920 by 1080 screen shown in 960 by 540 pixels, x = 400
    // becomes 200. Render keeps the screen at 1 or more, so this does not divide by zero.
    const glm::vec2 scale = glm::vec2(_pixels) / _screen;
    const glm::vec2 a = lo * scale, b = hi * scale;
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return {0, 0, _pixels.x, _pixels.y};
    // Clamped before the conversion to int, which is undefined for values out of range. The bounds
    // lie far enough out that a widget off screen stays off: one wholly to the left becomes -4 on
    // both sides, then -6 to -2 with the margin.
    const glm::vec2 limit = glm::vec2(_pixels) + 4.0f;
    const glm::vec2 ca = glm::clamp(a, glm::vec2(-4.0f), limit), cb = glm::clamp(b, glm::vec2(-4.0f), limit);
    return PixelRect{static_cast<int>(std::floor(ca.x)) - 2, static_cast<int>(std::floor(ca.y)) - 2,
                     static_cast<int>(std::ceil(cb.x)) + 2, static_cast<int>(std::ceil(cb.y)) + 2}
        .Intersected({0, 0, _pixels.x, _pixels.y});
}

// One frame in two halves: lay out and compare, then clear and draw inside the damage. Counted is
// true for Draw and false for Redraw, where nothing is tracked and the damage is the whole
// framebuffer.
void GlRenderer::Render(const engine::RenderList& list, glm::ivec2 pixels, int bufferAge, bool counted) {
    _tracking = counted;
    _pixels = glm::max(pixels, glm::ivec2(0));
    // At least 1 in each direction, because positions are divided by it here and in the widget
    // shader.
    _screen = glm::max(list.screen, glm::vec2(1.0f));
    _viewProj = list.projection * list.view;
    _eye = list.cameraPosition;

    // Everything is worked out first, so that only what the damage touches is drawn. The font's
    // texture is emptied when it fills: glyphs placed before that would show what replaced them,
    // so a frame that fills it is laid out once more in the emptied texture.
    for (int pass = 0; pass < 2; ++pass) {
        // The count of refills before and after the layout tells whether glyphs were replaced on
        // the way. The layout is repeated at most once.
        const std::size_t refills = _font->Refills();
        // Begun again in each pass, so that the items of an abandoned layout do not count as part
        // of the frame.
        if (_tracking) _damage.Begin(_pixels);
        _groups.clear();
        _groupOrder.clear();
        _fx.clear();
        _fxItems.clear();
        // The canvases first: a plain full-screen layer among them dims what lies under it.
        PrepareCanvases(list);
        if (list.hasCamera) {
            PrepareMeshes(list);
            PrepareEffects(list);
        }
        if (_font->Refills() == refills) break;
    }

    glm::vec4 clear = list.hasCamera ? list.clearColor : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    // The clear colour goes through the scene tint like the rest of the scene. Under a black
    // backdrop of opacity 0.6 the tint is (0, 0, 0, 0.4), so a grey of 0.5 is cleared to 0.2.
    // Without this the background would stay bright around dimmed meshes.
    clear = glm::vec4(glm::vec3(clear) * _sceneTint.a + glm::vec3(_sceneTint), 1.0f);
    const PixelRect whole{0, 0, _pixels.x, _pixels.y};
    PixelRect damage = whole;
    if (_tracking) {
        // What changes every pixel at once. The camera is not among it: it is in the key of
        // every item it shows, so that a turn of the camera redraws only where the scene is.
        KeyHasher global;
        global.Add(_pixels).Add(_screen).Add(list.hasCamera).Add(clear);
        // After a refill the same texture coordinates can hold other glyphs, so equal item keys no
        // longer mean equal pixels; counting the refills here marks everything as changed.
        global.Add(_font->Refills());
        damage = _damage.End(global.Key(), bufferAge);
        _stats.damage = damage;
        _stats.damagedArea = damage.Area();
    }
    if (damage.Empty()) return;  // the framebuffer already shows this frame

    glViewport(0, 0, pixels.x, pixels.y);
    if (damage == whole) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        // The scissor also limits glClear, which is what keeps the pixels outside the damage as
        // they were. The rectangles have their origin at the lower left, as GL does, so no flip is
        // needed.
        glEnable(GL_SCISSOR_TEST);
        glScissor(damage.x0, damage.y0, damage.x1 - damage.x0, damage.y1 - damage.y0);
    }
    // glClear leaves the depth buffer alone while depth writes are off, so they are switched on
    // first.
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (list.hasCamera) {
        DrawMeshes(damage);
        DrawEffects(damage);
    }
    // Widgets come last, over the scene, with no depth test.
    DrawCanvases(damage);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Sorts the list's batches into groups, works out each instance's distance, rectangle and key, and
// leaves in _groupOrder the order DrawMeshes follows. Buffers and sprite places are requested here
// too. Needs the scene tint from PrepareCanvases.
void GlRenderer::PrepareMeshes(const engine::RenderList& list) {
    // One draw per mesh and picture: untextured materials of one mesh share a draw, each
    // instance carrying its colour.
    for (const engine::MeshBatch& b : list.meshes) {
        // Nothing to draw, and an empty group would still cost a place in the order.
        if (!b.mesh || b.mesh->indices.empty() || b.instances.empty()) continue;
        auto texture = b.material ? b.material->MainTexture() : nullptr;
        auto g = std::find_if(_groups.begin(), _groups.end(), [&](const MeshGroup& x) {
            return x.first->mesh == b.mesh && x.texture == texture;
        });
        // The group keeps pointers to the list's batches, and its items point at the list's
        // matrices, so the list has to stay unchanged until DrawMeshes is done.
        if (g == _groups.end()) _groups.push_back({&b, texture, {&b}, {}});
        else g->batches.push_back(&b);
    }
    // Nearest first, within a draw and from draw to draw, so that the depth test rejects hidden
    // pixels before they are shaded.
    std::vector<std::pair<float, std::size_t>> order;
    for (std::size_t gi = 0; gi < _groups.size(); ++gi) {
        MeshGroup& group = _groups[gi];
        const MeshBuffers& buffers = Buffers(group.first->mesh);
        const SpriteAtlas::Place place = group.texture ? _sprites.Get(group.texture) : SpriteAtlas::Place{};
        // The picture's revision is part of the key, so pixels changed in place on the same page
        // redraw the surfaces that show them. Without a place on a page the group is drawn plain
        // and the revision stays 0.
        const std::uint64_t revision = place.texture ? group.texture->Revision() : 0;
        const auto corners = engine::BoxCorners(buffers.lo, buffers.hi);
        for (const engine::MeshBatch* b : group.batches) {
            const glm::vec4 colour = b->material ? b->material->Color() : glm::vec4(1.0f);
            const float sheen = b->material ? b->material->Sheen() : 0.0f;
            for (const glm::mat4& m : b->instances) {
                // The matrix's fourth column is the instance's position. The squared distance is
                // enough for sorting and saves the square root.
                const glm::vec3 d = glm::vec3(m[3]) - list.cameraPosition;
                KeyHasher key;
                // Whatever decides the instance's pixels has to be in this key. An input added to
                // the mesh shaders and left out here would change on screen only when something
                // else caused damage.
                key.Add(buffers.serial).Add(place.texture).Add(place.uv).Add(revision).Add(m).Add(colour).Add(sheen).Add(_viewProj);
                key.Add(_sceneTint);
                group.items.push_back({glm::dot(d, d), &m, colour, sheen, OnScreen(corners.data(), corners.size(), _viewProj * m), key.Key()});
            }
        }
        // Ties go by key, so that an order does not change unless its items do.
        std::sort(group.items.begin(), group.items.end(), [](const MeshItem& a, const MeshItem& b) {
            return a.distance != b.distance ? a.distance < b.distance : a.key < b.key;
        });
        // After the sort the front item is the nearest, so a group is placed by its closest
        // instance.
        order.emplace_back(group.items.empty() ? 0.0f : group.items.front().distance, gi);
    }
    // Pairs compare by distance and then by group index, so equal distances still give one fixed
    // order.
    std::sort(order.begin(), order.end());
    // In the order drawn: where two surfaces meet at one depth the later one shows, so two
    // instances that swap places change the pixels where they overlap.
    for (const auto& [distance, gi] : order) {
        _groupOrder.push_back(gi);
        for (const MeshItem& item : _groups[gi].items) Track(item.key, item.rect, 0, true);
    }
}

// Collects the instances that overlap the damage into one buffer, remembers which stretch belongs
// to which group, and then issues one instanced draw per stretch.
void GlRenderer::DrawMeshes(const PixelRect& damage) {
    glEnable(GL_DEPTH_TEST);
    // Less or equal, so that of two surfaces at the same depth the one drawn later shows; the
    // ordered tracking in PrepareMeshes counts on that.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Front faces wind clockwise on screen once the engine's left-handed world is mirrored into
    // the renderer's right-handed eye space.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    const glm::vec3 light = glm::normalize(glm::vec3(-0.35f, 0.6f, -0.7f));
    // Uniforms belong to a program, not to the context, so both programs are set up before the
    // draws switch between them.
    for (const GlProgram* p : {&_texturedMeshProgram, &_meshProgram}) {
        glUseProgram(p->Id());
        glUniformMatrix4fv(p->Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(_viewProj));
        glUniform3fv(p->Uniform("uLight"), 1, glm::value_ptr(light));
        glUniform3fv(p->Uniform("uEye"), 1, glm::value_ptr(_eye));
        glUniform1i(p->Uniform("uTexture"), 0);
        glUniform4fv(p->Uniform("uTint"), 1, glm::value_ptr(_sceneTint));
    }
    const GLint rectLocation = _texturedMeshProgram.Uniform("uTextureRect");

    // A flat array of floats, 21 per instance: 16 for the matrix, 4 for the colour, 1 for the
    // sheen. The vector is a member and is emptied rather than replaced, which lets it keep its
    // memory from frame to frame.
    _instances.clear();
    struct Span {
        const MeshGroup* group;
        std::size_t first, count;
    };
    std::vector<Span> spans;
    for (std::size_t gi : _groupOrder) {
        // The index of the group's first instance, not of its first float.
        const std::size_t first = _instances.size() / kInstanceFloats;
        for (const MeshItem& n : _groups[gi].items) {
            // Instances wholly outside the damage cannot change a pixel in it.
            if (!n.rect.Overlaps(damage)) continue;
            const float* p = glm::value_ptr(*n.world);
            _instances.insert(_instances.end(), p, p + 16);
            _instances.insert(_instances.end(), {n.colour.r, n.colour.g, n.colour.b, n.colour.a, n.sheen});
        }
        // A group with no instance in the damage gets no span and so no draw call.
        if (_instances.size() / kInstanceFloats > first)
            spans.push_back({&_groups[gi], first, _instances.size() / kInstanceFloats - first});
    }
    if (!spans.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(float)), _instances.data(),
                     GL_STREAM_DRAW);
    }
    glActiveTexture(GL_TEXTURE0);
    for (const Span& s : spans) {
        // PrepareMeshes has already asked for this mesh in the same frame, so this is a lookup and
        // not an upload.
        MeshBuffers& buffers = Buffers(s.group->first->mesh);
        glBindVertexArray(buffers.vao);
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        constexpr GLsizei stride = kInstanceFloats * sizeof(float);
        // The draw call has no base instance in OpenGL 3.3 or ES 3.0, so the pointers are moved
        // instead. For a span starting at instance 10 the matrix columns begin at floats 210, 214,
        // 218 and 222, the colour at 226 and the sheen at 230. The mesh's array keeps old offsets
        // from earlier draws, so they are set each time.
        for (GLuint c = 0; c < 5; ++c) Attribute(3 + c, 4, stride, (s.first * kInstanceFloats + c * 4) * sizeof(float));
        Attribute(8, 1, stride, (s.first * kInstanceFloats + 20) * sizeof(float));
        const SpriteAtlas::Place place = s.group->texture ? _sprites.Get(s.group->texture) : SpriteAtlas::Place{};
        // A group without a picture, or whose picture has no place on a page, uses the program
        // without a texture lookup; the instance colour alone shows.
        if (place.texture) {
            glUseProgram(_texturedMeshProgram.Id());
            glBindTexture(GL_TEXTURE_2D, place.texture);
            glUniform4fv(rectLocation, 1, glm::value_ptr(place.uv));
        } else {
            glUseProgram(_meshProgram.Id());
        }
        glDrawElementsInstanced(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(s.count));
        ++_stats.drawCalls;
        _stats.meshInstances += s.count;
        _stats.triangles += static_cast<std::size_t>(buffers.indexCount / 3) * s.count;
    }
    // Switched off for the effects, whose quads can turn either side to the camera.
    glDisable(GL_CULL_FACE);
}

// Turns particles, trails and 3D texts into world space triangles in _fx, with one entry in
// _fxItems for each that has something to show. They are drawn in this order, without sorting by
// distance.
void GlRenderer::PrepareEffects(const engine::RenderList& list) {
    // Billboards face the camera: its right and up axes in world space.
    const glm::mat4 inverseView = glm::inverse(list.view);
    const glm::vec3 right = glm::vec3(inverseView[0]);
    const glm::vec3 up = glm::vec3(inverseView[1]);
    // The uv runs downwards: uv.y goes to the upper corners and uv.w to the lower ones, as the
    // glyphs lie in the texture. The quad becomes two triangles that share the diagonal from lower
    // left to upper right.
    const auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 uv, glm::vec4 colour,
                          float mode) {
        // a lower left, b upper left, c upper right, d lower right
        const FxVertex va{a.x, a.y, a.z, uv.x, uv.w, colour.r, colour.g, colour.b, colour.a, mode};
        const FxVertex vb{b.x, b.y, b.z, uv.x, uv.y, colour.r, colour.g, colour.b, colour.a, mode};
        const FxVertex vc{c.x, c.y, c.z, uv.z, uv.y, colour.r, colour.g, colour.b, colour.a, mode};
        const FxVertex vd{d.x, d.y, d.z, uv.z, uv.w, colour.r, colour.g, colour.b, colour.a, mode};
        _fx.insert(_fx.end(), {va, vb, vc, va, vc, vd});
    };
    // Each particle, trail and 3D text is one item: its vertices and where they land.
    std::vector<glm::vec3> points;
    // Closes an item that began at the given vertex. A text of spaces or a trail with a single
    // point adds no vertices and leaves no item.
    const auto item = [&](std::size_t first) {
        const std::size_t count = _fx.size() - first;
        if (count == 0) return;
        points.clear();
        for (std::size_t i = first; i < _fx.size(); ++i) points.emplace_back(_fx[i].x, _fx[i].y, _fx[i].z);
        // The last two fields, page and needs, only matter to widgets.
        VertexRange range{first, count, OnScreen(points.data(), points.size(), _viewProj), 0, 0};
        _fxItems.push_back(range);
        // The vertices are hashed as raw bytes, which covers position, colour, uv and mode at
        // once; the camera and the tint are uniforms and have to be added separately.
        Track(KeyHasher().Bytes(_fx.data() + first, count * sizeof(FxVertex)).Add(_viewProj).Add(_sceneTint).Key(),
              range.rect, 1, true);
    };
    for (const engine::ParticleDraw& p : list.particles) {
        const std::size_t first = _fx.size();
        // Half the size to each side of the centre, so the size is the full width of the square in
        // world units.
        const glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
        quad(p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u, {0, 0, 1, 1}, p.color, 0.0f);
        item(first);
    }
    for (const engine::TrailDraw& t : list.trails) {
        const std::size_t first = _fx.size();
        for (std::size_t i = 0; i + 1 < t.points.size(); ++i) {
            const auto& a = t.points[i];
            const auto& b = t.points[i + 1];
            glm::vec3 along = b.position - a.position;
            // Two points in the same place give no direction to build a ribbon along.
            if (glm::length(along) < 1e-6f) continue;
            // The ribbon lies across its direction, facing the camera.
            glm::vec3 side = glm::cross(along, list.cameraPosition - a.position);
            // A segment pointing straight at the camera makes the cross product vanish, and
            // normalising it would divide by zero; the camera's right axis serves instead.
            if (glm::length(side) < 1e-6f) side = right;
            side = glm::normalize(side);
            const glm::vec3 sa = side * (a.width * 0.5f), sb = side * (b.width * 0.5f);
            // Each segment has one colour, the mean of its two ends, so a fade along the trail
            // goes in steps, one per segment.
            const glm::vec4 colour = (a.color + b.color) * 0.5f;
            quad(a.position - sa, b.position - sb, b.position + sb, a.position + sa, {0, 0, 1, 1}, colour, 2.0f);
        }
        item(first);
    }
    for (const engine::WorldTextDraw& t : list.worldTexts) {
        const std::size_t first = _fx.size();
        // Glyphs at 64 pixels a line, scaled to the label's size in its object's plane.
        constexpr int kPixels = 64;
        // World units per layout pixel, so that one line is as tall as the label's size: with a
        // size of 0.5 and a line height of 80 pixels a unit is 0.00625.
        const float unit = t.size / _font->LineHeight(kPixels);
        const auto lines = engine::Text::BreakLines(engine::DecodeUtf8(t.text), kPixels, 0.0f, *_font);
        const glm::vec2 frac = engine::AlignmentFractions(t.anchor);
        const float lineHeight = _font->LineHeight(kPixels);
        const float total = lineHeight * static_cast<float>(lines.size());
        // A fraction of 0 puts the top of the text on the anchor and 1 puts its bottom there. Two
        // lines of 80 pixels with a fraction of 0.5 start at -80, so the anchor is in the middle.
        float penY = -total * frac.y;  // top of the first line, y down from the anchor
        for (const auto& line : lines) {
            float penX = -line.width * frac.x;
            const float baseline = penY + _font->Ascent(kPixels);
            for (char32_t c : line.text) {
                const FontAtlas::Glyph g = _font->GlyphAt(c, kPixels);
                if (!g.empty) {
                    const auto at = [&](float x, float y) {
                        // The layout counts y downwards while the object's plane has it upwards,
                        // hence the minus sign.
                        return glm::vec3(t.world * glm::vec4((penX + x) * unit, -(baseline + y) * unit, 0.0f, 1.0f));
                    };
                    quad(at(g.x0, g.y1), at(g.x0, g.y0), at(g.x1, g.y0), at(g.x1, g.y1), {g.u0, g.v0, g.u1, g.v1},
                         t.color, 1.0f);
                }
                // Glyphs with nothing to draw still move the pen, which is what makes the gap of a
                // space.
                penX += _font->Advance(c, kPixels);
            }
            penY += lineHeight;
        }
        item(first);
    }
}

// Draws the effects that touch the damage in a single call, which is possible because glyphs,
// particles and trails share one program and differ only in their mode.
void GlRenderer::DrawEffects(const PixelRect& damage) {
    std::vector<FxVertex>& drawn = _fxBatch;
    drawn.clear();
    for (const VertexRange& r : _fxItems)
        if (r.rect.Overlaps(damage)) drawn.insert(drawn.end(), _fx.begin() + static_cast<std::ptrdiff_t>(r.first),
                                                  _fx.begin() + static_cast<std::ptrdiff_t>(r.first + r.count));
    if (drawn.empty()) return;
    // Glyphs rasterised during the layout so far exist only in memory and must be in the texture
    // before the draw samples it.
    _font->Upload();
    glEnable(GL_DEPTH_TEST);
    // Effects are tested against the depth of the meshes but do not write their own; otherwise the
    // transparent rim of one particle would cut out what is drawn behind it later.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the framebuffer stays opaque. Drawing 0.5 over 1 gives 0.5
    // + 1 * 0.5 = 1, whereas the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_fxProgram.Id());
    glUniformMatrix4fv(_fxProgram.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(_viewProj));
    glUniform1i(_fxProgram.Uniform("uFont"), 1);
    glUniform4fv(_fxProgram.Uniform("uTint"), 1, glm::value_ptr(_sceneTint));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _font->Texture());
    // Back to unit 0, which the mesh and widget draws use.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_fxVao);
    glBindBuffer(GL_ARRAY_BUFFER, _fxBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(drawn.size() * sizeof(FxVertex)), drawn.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(drawn.size()));
    ++_stats.drawCalls;
    _stats.triangles += drawn.size() / 3;
    glDepthMask(GL_TRUE);
}

// Appends one quad to _ui. Corners and local points go lower left, upper left, upper right, lower
// right, and uv.y is the top edge. Local is the position within the widget in fractions, on which
// the fill is judged. The last four values are a tint that changes nothing; PrepareCanvases
// overwrites them once it knows the layers above.
void GlRenderer::AddQuad(const std::array<glm::vec2, 4>& corners, glm::vec4 uv, glm::vec4 colour,
                         const engine::UiDraw& w, float mode, const std::array<glm::vec2, 4>& local) {
    const float method = !w.filled ? 0.0f
                         : w.fillMethod == engine::Image::FillMethod::Horizontal ? 1.0f
                         : w.fillMethod == engine::Image::FillMethod::Vertical   ? 2.0f
                                                                                  : 3.0f;
    // The negative width tells both the shader and OnScreen2D that there is no mask.
    const glm::vec4 clip = w.clip ? glm::vec4(w.clip->x, w.clip->y, w.clip->width, w.clip->height) : glm::vec4(0, 0, -1, -1);
    const glm::vec2 uvs[4] = {{uv.x, uv.w}, {uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}};
    UiVertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = {corners[static_cast<std::size_t>(i)].x, corners[static_cast<std::size_t>(i)].y, uvs[i].x, uvs[i].y,
                local[static_cast<std::size_t>(i)].x, local[static_cast<std::size_t>(i)].y, colour.r, colour.g, colour.b,
                colour.a, method, static_cast<float>(w.fillOrigin), w.fillClockwise ? 1.0f : 0.0f, w.fillAmount,
                clip.x, clip.y, clip.z, clip.w, mode, 0.0f, 0.0f, 0.0f, 1.0f};
    }
    // Six vertices to a quad; DrawCanvases divides by six to count them.
    _ui.insert(_ui.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    // The bit asks for the program with the fill code. An image filled completely needs no test
    // per pixel, so it leaves the bit alone and can use the cheaper program.
    if (method > 0.0f && w.fillAmount < 1.0f) _itemNeeds |= 1;
}

// Adds an image's quad. Without a sprite, or if the sprite's texture gets no place on a page, it
// is a plain rectangle in the widget's colour. Otherwise the quad is narrowed to the picture's
// proportions, if asked, and then to the part that is not transparent.
void GlRenderer::AddImage(const engine::UiDraw& w) {
    std::array<glm::vec2, 4> corners = w.corners;
    std::array<glm::vec2, 4> local = {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)};
    glm::vec4 uv{0, 0, 1, 1};
    float mode = 2.0f;
    if (w.sprite && w.sprite->texture) {
        const SpriteAtlas::Place place = _sprites.Get(w.sprite->texture);
        if (place.texture) {
            _itemPage = place.texture;
            const auto& t = *w.sprite->texture;
            const engine::SpriteRect r = w.sprite->rect;
            const float tw = static_cast<float>(t.Width()), th = static_cast<float>(t.Height());
            const glm::vec2 a{place.uv.x, place.uv.y}, b{place.uv.z, place.uv.w};
            // Maps the sprite's rectangle from texels of its texture to the texture's place on the
            // page. If the place spans u 0.25 to 0.5 and the texture is 200 wide, a sprite at x =
            // 50 of width 100 gets 0.3125 to 0.4375.
            uv = {a.x + (b.x - a.x) * static_cast<float>(r.x) / tw, a.y + (b.y - a.y) * static_cast<float>(r.y) / th,
                  a.x + (b.x - a.x) * static_cast<float>(r.x + r.width) / tw,
                  a.y + (b.y - a.y) * static_cast<float>(r.y + r.height) / th};
            mode = 0.0f;
            glm::vec2 lo{0.0f}, hi{1.0f};
            if (w.preserveAspect && r.width > 0 && r.height > 0 && w.size.x > 0 && w.size.y > 0) {
                // Shrink the rectangle to the picture's shape, centred.
                const float picture = static_cast<float>(r.width) / static_cast<float>(r.height);
                const float box = w.size.x / w.size.y;
                // A picture twice as wide as tall in a square widget has picture 2 and box 1: the
                // height becomes 0.5 and the quad goes from 0.25 to 0.75 upwards. A taller picture
                // is narrowed sideways in the same way.
                if (picture > box) {
                    const float h = box / picture;
                    lo.y = (1.0f - h) * 0.5f;
                    hi.y = lo.y + h;
                } else {
                    const float wd = picture / box;
                    lo.x = (1.0f - wd) * 0.5f;
                    hi.x = lo.x + wd;
                }
            }
            // Only the part of the picture that covers anything is drawn: blending its
            // transparent margins costs the same per pixel as blending the picture.
            const glm::vec4 c = Content(w.sprite->texture, r);
            // A wholly transparent picture adds no quad, and PrepareCanvases then makes no item
            // for the widget.
            if (c.z <= c.x || c.w <= c.y) return;
            const glm::vec2 size = hi - lo;
            const glm::vec4 whole = uv;
            // The content box counts upwards from the bottom while v runs down, so the vertical
            // ends swap. Content from 0.25 to 1 keeps the top edge and ends v at 0.75 of the
            // height.
            uv = {whole.x + (whole.z - whole.x) * c.x, whole.y + (whole.w - whole.y) * (1.0f - c.w),
                  whole.x + (whole.z - whole.x) * c.z, whole.y + (whole.w - whole.y) * (1.0f - c.y)};
            // The upper corner is moved first, since both lines start from the old lower corner.
            hi = lo + size * glm::vec2(c.z, c.w);
            lo = lo + size * glm::vec2(c.x, c.y);
            corners = {OnWidget(w.corners, lo), OnWidget(w.corners, {lo.x, hi.y}), OnWidget(w.corners, hi),
                       OnWidget(w.corners, {hi.x, lo.y})};
            // Kept as fractions of the full widget, so that trimming the margins does not shift
            // where a partial fill ends.
            local = {lo, glm::vec2(lo.x, hi.y), hi, glm::vec2(hi.x, lo.y)};
        }
    }
    AddQuad(corners, uv, w.color, w, mode, local);
}

// Finds the box around the texels of a sprite whose alpha is not 0, as left, bottom, right, top in
// fractions of its rectangle from the lower left. Scanning costs a pass over the pixels, so the
// result is kept per texture, revision and rectangle.
glm::vec4 GlRenderer::Content(const std::shared_ptr<const engine::Texture>& texture, engine::SpriteRect rect) {
    auto& known = _content[texture.get()];
    for (const ContentBox& k : known)
        if (k.texture.lock() == texture && k.revision == texture->Revision() && k.rect.x == rect.x && k.rect.y == rect.y &&
            k.rect.width == rect.width && k.rect.height == rect.height)
            return k.box;
    // A texture freed and another created at the same address would share this list; locking the
    // stored reference tells them apart. Entries of gone textures and older revisions are dropped
    // before a new one is added, so the list does not grow with each change.
    std::erase_if(known, [&](const ContentBox& k) { return k.texture.lock() != texture || k.revision != texture->Revision(); });
    // The whole rectangle, which stays the answer when the rectangle misses the texture or the
    // texture holds fewer pixels than its size calls for.
    glm::vec4 box{0.0f, 0.0f, 1.0f, 1.0f};
    const int tw = texture->Width(), th = texture->Height();
    const auto& pixels = texture->Pixels();
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.x + rect.width, tw), y1 = std::min(rect.y + rect.height, th);
    if (rect.width > 0 && rect.height > 0 && x1 > x0 && y1 > y0 &&
        pixels.size() >= static_cast<std::size_t>(tw) * static_cast<std::size_t>(th) * 4) {
        // Starts inside out, so the first covered texel sets all four sides, and right stays below
        // left when there is none.
        int left = x1, right = x0 - 1, top = y1, bottom = y0 - 1;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(x)) * 4 + 3] != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (right < left) {
            box = glm::vec4(0.0f);  // nothing to draw
        } else {
            // One texel of margin keeps the filtered edge exactly as the whole picture draws it.
            left = std::max(left - 1, rect.x);
            top = std::max(top - 1, rect.y);
            // One step turns the last covered texel into an exclusive end and the second is the
            // margin. With texels 3 to 5 covered in a rectangle 10 wide, left is 2 and right is 7,
            // so the box runs from 0.2 to 0.7.
            right = std::min(right + 2, rect.x + rect.width);
            bottom = std::min(bottom + 2, rect.y + rect.height);
            const float w = static_cast<float>(rect.width), h = static_cast<float>(rect.height);
            // Texture rows count down from the top, so bottom and top change places: rows 2 to 7
            // of 10 become 0.3 to 0.8.
            box = {static_cast<float>(left - rect.x) / w, 1.0f - static_cast<float>(bottom - rect.y) / h,
                   static_cast<float>(right - rect.x) / w, 1.0f - static_cast<float>(top - rect.y) / h};
        }
    }
    known.push_back({texture, texture->Revision(), rect, box});
    return box;
}

// Breaks a label into lines and adds a quad per visible glyph. An empty rectangle is left out at
// once because the glyph positions are divided by its size.
void GlRenderer::AddText(const engine::UiDraw& w) {
    if (w.size.x <= 0.0f || w.size.y <= 0.0f) return;
    // Laid out in canvas units as the label measured itself, drawn from glyphs made at the
    // pixel size the canvas scale gives.
    const float size = static_cast<float>(w.fontSize);
    // The glyph size is a whole number of pixels, at least 1. A font size of 20 at scale 1.33
    // gives 26.6, rounded to 27, and unitsPerPixel of 20 / 27 then scales the glyph boxes back to
    // the label's units.
    const int pixels = std::max(1, static_cast<int>(std::lround(size * w.scale)));
    const float unitsPerPixel = size / static_cast<float>(pixels);
    const auto lines = engine::Text::BreakLines(engine::DecodeUtf8(w.text), size, w.size.x, *_font);
    const glm::vec2 frac = engine::AlignmentFractions(w.alignment);
    const float lineHeight = _font->LineHeight(size);
    const float total = lineHeight * static_cast<float>(lines.size());
    // Text taller than its rectangle makes this negative with any fraction above 0, so the
    // overflow is shared between top and bottom by the alignment.
    float top = (w.size.y - total) * frac.y;
    engine::UiDraw plain = w;
    _itemPage = _font->Texture();  // the glyphs' page
    // Fill settings on a label would otherwise cut every glyph as they cut an image.
    plain.filled = false;
    for (const auto& line : lines) {
        float penX = (w.size.x - line.width) * frac.x;
        const float baseline = top + _font->Ascent(size);
        for (char32_t c : line.text) {
            const FontAtlas::Glyph g = _font->GlyphAt(c, pixels);
            if (!g.empty) {
                const auto at = [&](float x, float y) {
                    // From units measured down from the top left to fractions measured up from the
                    // bottom left. In a widget 50 high, with the baseline at 30, a glyph top 20
                    // above it is at 1 - 10 / 50 = 0.8.
                    const glm::vec2 f{(penX + x * unitsPerPixel) / w.size.x, 1.0f - (baseline + y * unitsPerPixel) / w.size.y};
                    return f;
                };
                const glm::vec2 lo = at(g.x0, g.y1), hi = at(g.x1, g.y0);
                const std::array<glm::vec2, 4> local = {lo, glm::vec2(lo.x, hi.y), hi, glm::vec2(hi.x, lo.y)};
                const std::array<glm::vec2, 4> corners = {OnWidget(w.corners, local[0]), OnWidget(w.corners, local[1]),
                                                          OnWidget(w.corners, local[2]), OnWidget(w.corners, local[3])};
                AddQuad(corners, {g.u0, g.v0, g.u1, g.v1}, w.color, plain, 0.0f, local);
            }
            // Advances at the layout size, not at the rounded pixel size, so the line comes out as
            // wide as BreakLines measured it.
            penX += _font->Advance(c, size);
        }
        top += lineHeight;
    }
}

// Draws the collected widgets and empties the batch. It relies on DrawCanvases having bound the
// widget vertex array and its buffer, since glBufferData writes to whichever buffer is bound.
void GlRenderer::FlushUi(GLuint page, int needs) {
    if (_uiBatch.empty()) return;
    glUseProgram(_uiPrograms[static_cast<std::size_t>(needs)].Id());
    glActiveTexture(GL_TEXTURE0);
    // A batch of plain rectangles has no page; the white texel gives the sampler a complete
    // texture all the same.
    glBindTexture(GL_TEXTURE_2D, page ? page : _white);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_uiBatch.size() * sizeof(UiVertex)), _uiBatch.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_uiBatch.size()));
    ++_stats.drawCalls;
    _stats.triangles += _uiBatch.size() / 3;
    _uiBatch.clear();
}

// Tells whether a widget can be turned into a tint instead of being drawn. Each test removes a
// case in which some pixel would get something other than one even layer of colour; such widgets
// take the ordinary path.
bool GlRenderer::Backdrop(const engine::UiDraw& w) const {
    // A plain rectangle over the whole screen, upright, not filled in part, not clipped.
    if (w.kind != engine::UiDraw::Kind::Image || w.sprite || w.color.a <= 0.0f) return false;
    if (w.filled && w.fillAmount < 1.0f) return false;
    const auto& c = w.corners;
    constexpr float e = 0.01f;
    if (std::abs(c[0].x - c[1].x) > e || std::abs(c[2].x - c[3].x) > e || std::abs(c[0].y - c[3].y) > e ||
        std::abs(c[1].y - c[2].y) > e)
        return false;
    // Taking the minimum and maximum lets a mirrored rectangle count too.
    const glm::vec2 lo = glm::min(c[0], c[2]), hi = glm::max(c[0], c[2]);
    const bool covers = lo.x <= 0.0f && lo.y <= 0.0f && hi.x >= _screen.x && hi.y >= _screen.y;
    // A mask that contains the entire screen cuts nothing off and does not rule the widget out.
    const bool clipped = w.clip && (w.clip->x > 0.0f || w.clip->y > 0.0f || w.clip->x + w.clip->width < _screen.x ||
                                    w.clip->y + w.clip->height < _screen.y);
    return covers && !clipped;
}

// Builds the widgets' vertices and items, gathers the full-screen layers, then writes into each
// widget the combined tint of the layers above it and leaves the combination of them all in
// _sceneTint.
void GlRenderer::PrepareCanvases(const engine::RenderList& list) {
    _ui.clear();
    _uiItems.clear();
    // Plain full-screen layers (a panel's dimming backdrop) are not blended over every pixel: a
    // layer of colour C and opacity a maps what lies under it by x -> x (1 - a) + C a, which is
    // applied instead to everything drawn before it (the scene, the clear colour, the widgets
    // under it) as it is drawn. The map is affine, so blending commutes with it and the picture
    // is the same.
    struct Layer {
        std::size_t before;  // the widgets before it
        glm::vec4 tint;      // rgb added, a the factor
    };
    std::vector<Layer> layers;
    std::vector<const engine::UiDraw*> sources;
    for (const engine::CanvasDraw& canvas : list.canvases) {
        for (const engine::UiDraw& w : canvas.widgets) {
            if (Backdrop(w)) {
                const float a = std::min(w.color.a, 1.0f);
                // Black at opacity 0.6 becomes (0, 0, 0, 0.4): nothing added and 0.4 of what lies
                // beneath. The layer makes no item itself, so the number of items so far marks its
                // place in the order.
                layers.push_back({_uiItems.size(), glm::vec4(glm::vec3(w.color) * a, 1.0f - a)});
                continue;
            }
            const std::size_t first = _ui.size();
            _itemPage = 0;
            _itemNeeds = 0;
            if (w.kind == engine::UiDraw::Kind::Text) AddText(w);
            else AddImage(w);
            // Without vertices there is no item, and sources is skipped as well, because the two
            // lists are read by the same index below.
            if (_ui.size() == first) continue;
            _uiItems.push_back({first, _ui.size() - first, OnScreen2D(_ui.data() + first, _ui.size() - first), _itemPage,
                                _itemNeeds});
            sources.push_back(&w);
        }
    }
    // Each widget takes the layers above it, the nearest applied last.
    glm::vec4 tint(0.0f, 0.0f, 0.0f, 1.0f);
    const auto under = [](glm::vec4 outer, glm::vec4 inner) {  // outer(inner(x))
        // Multiplied out, outer(inner(x)) has the factors' product and the inner colour scaled by
        // the outer factor. Inner 0.5 x + 0.2 under outer 0.5 x gives 0.25 x + 0.1.
        return glm::vec4(glm::vec3(inner) * outer.a + glm::vec3(outer), inner.a * outer.a);
    };
    std::size_t layer = layers.size();
    // Walks down from the topmost widget and takes in a layer once the widget lies beneath it. A
    // layer with before = 3 thus covers widgets 0, 1 and 2, and not widget 3. The tint carries
    // over, so each layer is combined only once.
    for (std::size_t i = _uiItems.size(); i-- > 0;) {
        while (layer > 0 && layers[layer - 1].before > i) tint = under(tint, layers[--layer].tint);
        const VertexRange& range = _uiItems[i];
        for (std::size_t v = range.first; v < range.first + range.count; ++v) {
            _ui[v].tr = tint.r;
            _ui[v].tg = tint.g;
            _ui[v].tb = tint.b;
            _ui[v].tm = tint.a;
        }
    }
    while (layer > 0) tint = under(tint, layers[--layer].tint);
    // The scene lies under all the layers, including those with before = 0 that cover no widget.
    _sceneTint = tint;
    for (std::size_t i = 0; i < _uiItems.size(); ++i) {
        const VertexRange& range = _uiItems[i];
        const engine::UiDraw& w = *sources[i];
        // The vertices hold where and how; the page's pixels are the picture's revision.
        KeyHasher key;
        // Hashed only now that the tints are written, so that a backdrop fading in marks the
        // widgets under it as changed.
        key.Bytes(_ui.data() + range.first, range.count * sizeof(UiVertex)).Add(range.page).Add(range.needs);
        if (range.page && w.sprite && w.sprite->texture) key.Add(w.sprite->texture->Revision());
        Track(key.Key(), range.rect, 2, true);
    }
}

// Draws the widgets that touch the damage in list order, joining neighbours into one call where
// they can share a texture.
void GlRenderer::DrawCanvases(const PixelRect& damage) {
    // Order alone decides what is on top, so the depth left by the scene must not hide a widget.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const GlProgram& p : _uiPrograms) {
        glUseProgram(p.Id());
        glUniform2f(p.Uniform("uScreen"), _screen.x, _screen.y);
        glUniform1i(p.Uniform("uSprite"), 0);
    }
    // DrawEffects may have returned before its own upload, or not have run without a camera, so
    // the glyphs are sent here as well.
    _font->Upload();
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiBuffer);
    // One draw per run of widgets on the same sprite page (widgets sampling no page join any;
    // labels sample the page that holds the glyphs).
    _uiBatch.clear();
    GLuint page = 0;
    int needs = 0;
    for (const VertexRange& r : _uiItems) {
        if (!r.rect.Overlaps(damage)) continue;
        // Only a change between two real pages ends a run. Widgets with the pages A, none, A, B
        // make two draws: the first three together and then B.
        if (r.page && page && r.page != page) {
            FlushUi(page, needs);
            needs = 0;
        }
        if (r.page) page = r.page;
        // The run uses the program that suits its most demanding widget; the fill code passes
        // unfilled widgets through unchanged.
        needs |= r.needs;
        _uiBatch.insert(_uiBatch.end(), _ui.begin() + static_cast<std::ptrdiff_t>(r.first),
                        _ui.begin() + static_cast<std::ptrdiff_t>(r.first + r.count));
        _stats.uiQuads += r.count / 6;
    }
    // The last run has no page change after it to send it; if nothing was collected, this does
    // nothing.
    FlushUi(page, needs);
}

// Copies the framebuffer as RGBA bytes with the top row first.
std::vector<std::uint8_t> GlRenderer::ReadPixels(glm::ivec2 pixels) {
    const auto w = static_cast<std::size_t>(std::max(pixels.x, 0));
    const auto h = static_cast<std::size_t>(std::max(pixels.y, 0));
    std::vector<std::uint8_t> rows(w * h * 4);
    // Rows are written without padding, as the size of the vector assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pixels.x, pixels.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads from the bottom up.
    std::vector<std::uint8_t> out(rows.size());
    // With three rows, the first row out is row 2 as read, and the last is row 0.
    for (std::size_t y = 0; y < h; ++y)
        std::copy_n(rows.data() + (h - 1 - y) * w * 4, w * 4, out.data() + y * w * 4);
    // Every alpha byte is set to 255, so the picture is opaque whatever the framebuffer stored
    // there.
    for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

}  // namespace facadia::gl
