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

constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uLight;
out vec2 vUV;
out vec4 vColor;
void main() {
    mat4 model = mat4(aM0, aM1, aM2, aM3);
    gl_Position = uViewProj * (model * vec4(aPos, 1.0));
    // Lit per vertex: the software rasteriser pays for every instruction per pixel.
    vec3 n = normalize(mat3(model) * aNormal);
    float light = 0.62 + 0.42 * max(dot(n, uLight), 0.0);
    vUV = aUV;
    vColor = vec4(aColor.rgb * light, aColor.a);
}
)";

// TEXTURED 0: plain colour. The software rasteriser runs both sides of a branch, so what a draw
// does not need is left out of its program rather than skipped at run time.
constexpr const char* kMeshFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uTextureRect;  // where the picture is on its page
out vec4 fragColor;
void main() {
    vec4 base = vColor;
#if TEXTURED
    base *= texture(uTexture, mix(uTextureRect.xy, uTextureRect.zw, vec2(vUV.x, 1.0 - vUV.y)));
#endif
    fragColor = vec4(min(base.rgb, vec3(1.0)), 1.0);
}
)";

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

// Modes: 0 a soft round particle, 1 a glyph, 2 plain colour (trails).
constexpr const char* kFxFragment = R"(
in vec2 vUV;
in vec4 vColor;
flat in float vMode;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
    float a = 1.0;
    if (vMode < 0.5) {
        float d = length(vUV - vec2(0.5)) * 2.0;
        a = clamp((1.0 - d) * 3.0, 0.0, 1.0);
    } else if (vMode < 1.5) {
        a = texture(uFont, vUV).r;
    }
    if (a * vColor.a <= 0.002) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aFill;
layout(location = 5) in vec4 aClip;
layout(location = 6) in float aMode;
uniform vec2 uScreen;
out vec2 vUV;
out vec2 vLocal;
out vec2 vPixel;
out vec4 vColor;
flat out vec4 vFill;
flat out vec4 vClip;
flat out float vMode;
void main() {
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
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
// Modes: 0 a picture from the sprite page, 1 a glyph, 2 plain colour. FILL and GLYPHS say whether
// the draw holds filled images and glyphs (left out otherwise: see the mesh fragment shader).
constexpr const char* kUiFragment = R"(
in vec2 vUV;
in vec2 vLocal;
in vec2 vPixel;
in vec4 vColor;
flat in vec4 vFill;
flat in vec4 vClip;
flat in float vMode;
uniform sampler2D uSprite;
uniform sampler2D uFont;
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
#if GLYPHS
    if (vMode < 0.5) c *= texture(uSprite, vUV);
    else if (vMode < 1.5) c.a *= texture(uFont, vUV).r;
#else
    if (vMode < 0.5) c *= texture(uSprite, vUV);
#endif
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

void Attribute(GLuint index, GLint size, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

// A point of a widget's rectangle, given as fractions (0,0 lower left .. 1,1 upper right), on
// screen: the corners carry rotation and scale.
glm::vec2 OnWidget(const std::array<glm::vec2, 4>& c, glm::vec2 f) {
    return c[0] + (c[3] - c[0]) * f.x + (c[1] - c[0]) * f.y;
}

}  // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    // Labels measure with the stand-in again once this font is gone.
    if (_font && &engine::FontMetrics::Current() == _font.get()) engine::FontMetrics::Install(nullptr);
    for (auto& [key, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    const GLuint buffers[] = {_instanceBuffer, _fxBuffer, _uiBuffer};
    glDeleteBuffers(3, buffers);
    const GLuint arrays[] = {_fxVao, _uiVao};
    glDeleteVertexArrays(2, arrays);
    if (_white) glDeleteTextures(1, &_white);
}

std::string GlRenderer::Describe() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");
}

bool GlRenderer::Init(std::string& error, const std::filesystem::path& fontFile) {
    if (!_meshProgram.Build(kMeshVertex, (std::string("#define TEXTURED 0\n") + kMeshFragment).c_str(), error)) return false;
    if (!_texturedMeshProgram.Build(kMeshVertex, (std::string("#define TEXTURED 1\n") + kMeshFragment).c_str(), error))
        return false;
    if (!_fxProgram.Build(kFxVertex, kFxFragment, error)) return false;
    for (int v = 0; v < 4; ++v) {
        const std::string defines = fmt::format("#define FILL {}\n#define GLYPHS {}\n", v & 1, (v >> 1) & 1);
        if (!_uiPrograms[static_cast<std::size_t>(v)].Build(kUiVertex, (defines + kUiFragment).c_str(), error)) return false;
    }
    auto font = std::make_shared<FontAtlas>();
    std::string fontError;
    // Without the font the game still runs; its labels are not drawn.
    if (!font->Load(fontFile, fontError))
        engine::Log::Error("Renderer: {}; labels are not drawn (install fonts-dejavu-core)", fontError);
    font->CreateTexture();
    _font = font;
    if (font->Loaded()) engine::FontMetrics::Install(_font);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenBuffers(1, &_instanceBuffer);

    glGenVertexArrays(1, &_fxVao);
    glGenBuffers(1, &_fxBuffer);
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
    Attribute(0, 2, ui, offsetof(UiVertex, x));
    Attribute(1, 2, ui, offsetof(UiVertex, u));
    Attribute(2, 2, ui, offsetof(UiVertex, lx));
    Attribute(3, 4, ui, offsetof(UiVertex, r));
    Attribute(4, 4, ui, offsetof(UiVertex, fillMethod));
    Attribute(5, 4, ui, offsetof(UiVertex, cx));
    Attribute(6, 1, ui, offsetof(UiVertex, mode));
    glBindVertexArray(0);
    engine::Log::Info("Renderer: {}", Describe());
    return true;
}

GlRenderer::MeshBuffers& GlRenderer::Buffers(const std::shared_ptr<const engine::Mesh>& mesh) {
    auto it = _meshes.find(mesh.get());
    if (it != _meshes.end() && it->second.mesh == mesh) return it->second;
    MeshBuffers b;
    b.mesh = mesh;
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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    b.indexCount = static_cast<GLsizei>(mesh->indices.size());
    // Per-instance matrix columns and colour come from the instance buffer, set per draw.
    for (GLuint i = 3; i <= 7; ++i) glVertexAttribDivisor(i, 1);
    glBindVertexArray(0);
    if (it != _meshes.end()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vertices);
        glDeleteBuffers(1, &it->second.indices);
        it->second = b;
        return it->second;
    }
    return _meshes.emplace(mesh.get(), b).first->second;
}

void GlRenderer::Draw(const engine::RenderList& list, glm::ivec2 pixels) {
    _stats = {};
    glViewport(0, 0, pixels.x, pixels.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const glm::vec4 clear = list.hasCamera ? list.clearColor : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (list.hasCamera) {
        DrawMeshes(list);
        DrawEffects(list);
    }
    DrawCanvases(list);
    glBindVertexArray(0);
}

void GlRenderer::DrawMeshes(const engine::RenderList& list) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Front faces wind clockwise on screen once the engine's left-handed world is mirrored into
    // the renderer's right-handed eye space.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    const glm::mat4 viewProj = list.projection * list.view;
    const glm::vec3 light = glm::normalize(glm::vec3(-0.35f, 0.6f, -0.7f));
    for (const GlProgram* p : {&_texturedMeshProgram, &_meshProgram}) {
        glUseProgram(p->Id());
        glUniformMatrix4fv(p->Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(p->Uniform("uLight"), 1, glm::value_ptr(light));
        glUniform1i(p->Uniform("uTexture"), 0);
    }
    const GLint rectLocation = _texturedMeshProgram.Uniform("uTextureRect");

    // One draw per mesh and picture: untextured materials of one mesh share a draw, each
    // instance carrying its colour.
    struct Group {
        const engine::MeshBatch* first;
        std::shared_ptr<const engine::Texture> texture;
        std::vector<const engine::MeshBatch*> batches;
    };
    std::vector<Group> groups;
    for (const engine::MeshBatch& b : list.meshes) {
        if (!b.mesh || b.mesh->indices.empty() || b.instances.empty()) continue;
        auto texture = b.material ? b.material->MainTexture() : nullptr;
        auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) {
            return x.first->mesh == b.mesh && x.texture == texture;
        });
        if (g == groups.end()) groups.push_back({&b, texture, {&b}});
        else g->batches.push_back(&b);
    }

    _instances.clear();
    struct Span {
        const Group* group;
        std::size_t first, count;
    };
    std::vector<Span> spans;
    // Nearest first, within a draw and from draw to draw, so that the depth test rejects hidden
    // pixels before they are shaded.
    struct Near {
        float distance;
        const glm::mat4* world;
        glm::vec4 colour;
    };
    std::vector<std::vector<Near>> sorted(groups.size());
    std::vector<std::pair<float, std::size_t>> order;
    for (std::size_t gi = 0; gi < groups.size(); ++gi) {
        auto& items = sorted[gi];
        for (const engine::MeshBatch* b : groups[gi].batches) {
            const glm::vec4 colour = b->material ? b->material->Color() : glm::vec4(1.0f);
            for (const glm::mat4& m : b->instances) {
                const glm::vec3 at(m[3]);
                const glm::vec3 d = at - list.cameraPosition;
                items.push_back({glm::dot(d, d), &m, colour});
            }
        }
        std::sort(items.begin(), items.end(), [](const Near& a, const Near& b) { return a.distance < b.distance; });
        order.emplace_back(items.empty() ? 0.0f : items.front().distance, gi);
    }
    std::sort(order.begin(), order.end());
    for (const auto& [distance, gi] : order) {
        const std::size_t first = _instances.size() / 20;
        for (const Near& n : sorted[gi]) {
            const float* p = glm::value_ptr(*n.world);
            _instances.insert(_instances.end(), p, p + 16);
            _instances.insert(_instances.end(), {n.colour.r, n.colour.g, n.colour.b, n.colour.a});
        }
        spans.push_back({&groups[gi], first, _instances.size() / 20 - first});
    }
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(float)), _instances.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const Span& s : spans) {
        MeshBuffers& buffers = Buffers(s.group->first->mesh);
        glBindVertexArray(buffers.vao);
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        constexpr GLsizei stride = 20 * sizeof(float);
        for (GLuint c = 0; c < 5; ++c) Attribute(3 + c, 4, stride, (s.first * 20 + c * 4) * sizeof(float));
        const SpriteAtlas::Place place = s.group->texture ? _sprites.Get(s.group->texture) : SpriteAtlas::Place{};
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
    glDisable(GL_CULL_FACE);
}

void GlRenderer::DrawEffects(const engine::RenderList& list) {
    _fx.clear();
    // Billboards face the camera: its right and up axes in world space.
    const glm::mat4 inverseView = glm::inverse(list.view);
    const glm::vec3 right = glm::vec3(inverseView[0]);
    const glm::vec3 up = glm::vec3(inverseView[1]);
    const auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 uv, glm::vec4 colour,
                          float mode) {
        // a lower left, b upper left, c upper right, d lower right
        const FxVertex va{a.x, a.y, a.z, uv.x, uv.w, colour.r, colour.g, colour.b, colour.a, mode};
        const FxVertex vb{b.x, b.y, b.z, uv.x, uv.y, colour.r, colour.g, colour.b, colour.a, mode};
        const FxVertex vc{c.x, c.y, c.z, uv.z, uv.y, colour.r, colour.g, colour.b, colour.a, mode};
        const FxVertex vd{d.x, d.y, d.z, uv.z, uv.w, colour.r, colour.g, colour.b, colour.a, mode};
        _fx.insert(_fx.end(), {va, vb, vc, va, vc, vd});
    };
    for (const engine::ParticleDraw& p : list.particles) {
        const glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
        quad(p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u, {0, 0, 1, 1}, p.color, 0.0f);
    }
    for (const engine::TrailDraw& t : list.trails) {
        for (std::size_t i = 0; i + 1 < t.points.size(); ++i) {
            const auto& a = t.points[i];
            const auto& b = t.points[i + 1];
            glm::vec3 along = b.position - a.position;
            if (glm::length(along) < 1e-6f) continue;
            // The ribbon lies across its direction, facing the camera.
            glm::vec3 side = glm::cross(along, list.cameraPosition - a.position);
            if (glm::length(side) < 1e-6f) side = right;
            side = glm::normalize(side);
            const glm::vec3 sa = side * (a.width * 0.5f), sb = side * (b.width * 0.5f);
            const glm::vec4 colour = (a.color + b.color) * 0.5f;
            quad(a.position - sa, b.position - sb, b.position + sb, a.position + sa, {0, 0, 1, 1}, colour, 2.0f);
        }
    }
    for (const engine::WorldTextDraw& t : list.worldTexts) {
        // Glyphs at 64 pixels a line, scaled to the label's size in its object's plane.
        constexpr int kPixels = 64;
        const float unit = t.size / _font->LineHeight(kPixels);
        const auto lines = engine::Text::BreakLines(engine::DecodeUtf8(t.text), kPixels, 0.0f, *_font);
        const glm::vec2 frac = engine::AlignmentFractions(t.anchor);
        const float lineHeight = _font->LineHeight(kPixels);
        const float total = lineHeight * static_cast<float>(lines.size());
        float penY = -total * frac.y;  // top of the first line, y down from the anchor
        for (const auto& line : lines) {
            float penX = -line.width * frac.x;
            const float baseline = penY + _font->Ascent(kPixels);
            for (char32_t c : line.text) {
                const FontAtlas::Glyph g = _font->GlyphAt(c, kPixels);
                if (!g.empty) {
                    const auto at = [&](float x, float y) {
                        return glm::vec3(t.world * glm::vec4((penX + x) * unit, -(baseline + y) * unit, 0.0f, 1.0f));
                    };
                    quad(at(g.x0, g.y1), at(g.x0, g.y0), at(g.x1, g.y0), at(g.x1, g.y1), {g.u0, g.v0, g.u1, g.v1},
                         t.color, 1.0f);
                }
                penX += _font->Advance(c, kPixels);
            }
            penY += lineHeight;
        }
    }
    if (_fx.empty()) return;
    _font->Upload();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_fxProgram.Id());
    const glm::mat4 viewProj = list.projection * list.view;
    glUniformMatrix4fv(_fxProgram.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(_fxProgram.Uniform("uFont"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _font->Texture());
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_fxVao);
    glBindBuffer(GL_ARRAY_BUFFER, _fxBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_fx.size() * sizeof(FxVertex)), _fx.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_fx.size()));
    ++_stats.drawCalls;
    _stats.triangles += _fx.size() / 3;
    glDepthMask(GL_TRUE);
}

void GlRenderer::AddQuad(const std::array<glm::vec2, 4>& corners, glm::vec4 uv, glm::vec4 colour,
                         const engine::UiDraw& w, float mode, const std::array<glm::vec2, 4>& local) {
    const float method = !w.filled ? 0.0f
                         : w.fillMethod == engine::Image::FillMethod::Horizontal ? 1.0f
                         : w.fillMethod == engine::Image::FillMethod::Vertical   ? 2.0f
                                                                                  : 3.0f;
    const glm::vec4 clip = w.clip ? glm::vec4(w.clip->x, w.clip->y, w.clip->width, w.clip->height) : glm::vec4(0, 0, -1, -1);
    const glm::vec2 uvs[4] = {{uv.x, uv.w}, {uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}};
    UiVertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = {corners[static_cast<std::size_t>(i)].x, corners[static_cast<std::size_t>(i)].y, uvs[i].x, uvs[i].y,
                local[static_cast<std::size_t>(i)].x, local[static_cast<std::size_t>(i)].y, colour.r, colour.g, colour.b,
                colour.a, method, static_cast<float>(w.fillOrigin), w.fillClockwise ? 1.0f : 0.0f, w.fillAmount,
                clip.x, clip.y, clip.z, clip.w, mode};
    }
    _ui.insert(_ui.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    if (method > 0.0f && w.fillAmount < 1.0f) _uiNeeds |= 1;
    if (mode == 1.0f) _uiNeeds |= 2;
    ++_stats.uiQuads;
}

void GlRenderer::AddImage(const engine::UiDraw& w) {
    std::array<glm::vec2, 4> corners = w.corners;
    std::array<glm::vec2, 4> local = {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)};
    glm::vec4 uv{0, 0, 1, 1};
    float mode = 2.0f;
    if (w.sprite && w.sprite->texture) {
        const SpriteAtlas::Place place = _sprites.Get(w.sprite->texture);
        if (place.texture) {
            if (place.texture != _uiPage) {
                FlushUi(_uiPage);
                _uiPage = place.texture;
            }
            const auto& t = *w.sprite->texture;
            const engine::SpriteRect r = w.sprite->rect;
            const float tw = static_cast<float>(t.Width()), th = static_cast<float>(t.Height());
            const glm::vec2 a{place.uv.x, place.uv.y}, b{place.uv.z, place.uv.w};
            uv = {a.x + (b.x - a.x) * static_cast<float>(r.x) / tw, a.y + (b.y - a.y) * static_cast<float>(r.y) / th,
                  a.x + (b.x - a.x) * static_cast<float>(r.x + r.width) / tw,
                  a.y + (b.y - a.y) * static_cast<float>(r.y + r.height) / th};
            mode = 0.0f;
            glm::vec2 lo{0.0f}, hi{1.0f};
            if (w.preserveAspect && r.width > 0 && r.height > 0 && w.size.x > 0 && w.size.y > 0) {
                // Shrink the rectangle to the picture's shape, centred.
                const float picture = static_cast<float>(r.width) / static_cast<float>(r.height);
                const float box = w.size.x / w.size.y;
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
            if (c.z <= c.x || c.w <= c.y) return;
            const glm::vec2 size = hi - lo;
            const glm::vec4 whole = uv;
            uv = {whole.x + (whole.z - whole.x) * c.x, whole.y + (whole.w - whole.y) * (1.0f - c.w),
                  whole.x + (whole.z - whole.x) * c.z, whole.y + (whole.w - whole.y) * (1.0f - c.y)};
            hi = lo + size * glm::vec2(c.z, c.w);
            lo = lo + size * glm::vec2(c.x, c.y);
            corners = {OnWidget(w.corners, lo), OnWidget(w.corners, {lo.x, hi.y}), OnWidget(w.corners, hi),
                       OnWidget(w.corners, {hi.x, lo.y})};
            local = {lo, glm::vec2(lo.x, hi.y), hi, glm::vec2(hi.x, lo.y)};
        }
    }
    AddQuad(corners, uv, w.color, w, mode, local);
}

glm::vec4 GlRenderer::Content(const std::shared_ptr<const engine::Texture>& texture, engine::SpriteRect rect) {
    auto& known = _content[texture.get()];
    for (const ContentBox& k : known)
        if (k.texture.lock() == texture && k.revision == texture->Revision() && k.rect.x == rect.x && k.rect.y == rect.y &&
            k.rect.width == rect.width && k.rect.height == rect.height)
            return k.box;
    std::erase_if(known, [&](const ContentBox& k) { return k.texture.lock() != texture || k.revision != texture->Revision(); });
    glm::vec4 box{0.0f, 0.0f, 1.0f, 1.0f};
    const int tw = texture->Width(), th = texture->Height();
    const auto& pixels = texture->Pixels();
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.x + rect.width, tw), y1 = std::min(rect.y + rect.height, th);
    if (rect.width > 0 && rect.height > 0 && x1 > x0 && y1 > y0 &&
        pixels.size() >= static_cast<std::size_t>(tw) * static_cast<std::size_t>(th) * 4) {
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
            right = std::min(right + 2, rect.x + rect.width);
            bottom = std::min(bottom + 2, rect.y + rect.height);
            const float w = static_cast<float>(rect.width), h = static_cast<float>(rect.height);
            box = {static_cast<float>(left - rect.x) / w, 1.0f - static_cast<float>(bottom - rect.y) / h,
                   static_cast<float>(right - rect.x) / w, 1.0f - static_cast<float>(top - rect.y) / h};
        }
    }
    known.push_back({texture, texture->Revision(), rect, box});
    return box;
}

void GlRenderer::AddText(const engine::UiDraw& w) {
    if (w.size.x <= 0.0f || w.size.y <= 0.0f) return;
    // Laid out in canvas units as the label measured itself, drawn from glyphs made at the
    // pixel size the canvas scale gives.
    const float size = static_cast<float>(w.fontSize);
    const int pixels = std::max(1, static_cast<int>(std::lround(size * w.scale)));
    const float unitsPerPixel = size / static_cast<float>(pixels);
    const auto lines = engine::Text::BreakLines(engine::DecodeUtf8(w.text), size, w.size.x, *_font);
    const glm::vec2 frac = engine::AlignmentFractions(w.alignment);
    const float lineHeight = _font->LineHeight(size);
    const float total = lineHeight * static_cast<float>(lines.size());
    float top = (w.size.y - total) * frac.y;
    engine::UiDraw plain = w;
    plain.filled = false;
    for (const auto& line : lines) {
        float penX = (w.size.x - line.width) * frac.x;
        const float baseline = top + _font->Ascent(size);
        for (char32_t c : line.text) {
            const FontAtlas::Glyph g = _font->GlyphAt(c, pixels);
            if (!g.empty) {
                const auto at = [&](float x, float y) {
                    const glm::vec2 f{(penX + x * unitsPerPixel) / w.size.x, 1.0f - (baseline + y * unitsPerPixel) / w.size.y};
                    return f;
                };
                const glm::vec2 lo = at(g.x0, g.y1), hi = at(g.x1, g.y0);
                const std::array<glm::vec2, 4> local = {lo, glm::vec2(lo.x, hi.y), hi, glm::vec2(hi.x, lo.y)};
                const std::array<glm::vec2, 4> corners = {OnWidget(w.corners, local[0]), OnWidget(w.corners, local[1]),
                                                          OnWidget(w.corners, local[2]), OnWidget(w.corners, local[3])};
                AddQuad(corners, {g.u0, g.v0, g.u1, g.v1}, w.color, plain, 1.0f, local);
            }
            penX += _font->Advance(c, size);
        }
        top += lineHeight;
    }
}

void GlRenderer::FlushUi(GLuint page) {
    if (_ui.empty()) return;
    glUseProgram(_uiPrograms[static_cast<std::size_t>(_uiNeeds)].Id());
    _uiNeeds = 0;
    _font->Upload();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _font->Texture());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, page ? page : _white);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_ui.size() * sizeof(UiVertex)), _ui.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_ui.size()));
    ++_stats.drawCalls;
    _stats.triangles += _ui.size() / 3;
    _ui.clear();
}

void GlRenderer::DrawCanvases(const engine::RenderList& list) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const GlProgram& p : _uiPrograms) {
        glUseProgram(p.Id());
        glUniform2f(p.Uniform("uScreen"), std::max(list.screen.x, 1.0f), std::max(list.screen.y, 1.0f));
        glUniform1i(p.Uniform("uSprite"), 0);
        glUniform1i(p.Uniform("uFont"), 1);
    }
    _ui.clear();
    _uiNeeds = 0;
    for (const engine::CanvasDraw& canvas : list.canvases) {
        for (const engine::UiDraw& w : canvas.widgets) {
            if (w.kind == engine::UiDraw::Kind::Image) AddImage(w);
            else AddText(w);
        }
    }
    FlushUi(_uiPage);
}

std::vector<std::uint8_t> GlRenderer::ReadPixels(glm::ivec2 pixels) {
    const auto w = static_cast<std::size_t>(std::max(pixels.x, 0));
    const auto h = static_cast<std::size_t>(std::max(pixels.y, 0));
    std::vector<std::uint8_t> rows(w * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pixels.x, pixels.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads from the bottom up.
    std::vector<std::uint8_t> out(rows.size());
    for (std::size_t y = 0; y < h; ++y)
        std::copy_n(rows.data() + (h - 1 - y) * w * 4, w * 4, out.data() + y * w * 4);
    for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

}  // namespace facadia::gl
