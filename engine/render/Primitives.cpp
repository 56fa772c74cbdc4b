#include "engine/render/Primitives.h"

#include <glm/gtc/constants.hpp>

#include <vector>

namespace engine {

namespace {

constexpr float kRoundedRadius = 0.1f;
// Coarse on purpose: every triangle on screen costs the software rasteriser its set-up, and
// obstacles are seen a few dozen pixels wide.
constexpr int kSegments = 12;  // around cylinders and spheres
constexpr int kStacks = 6;     // from pole to pole of a sphere

std::uint32_t Add(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.vertices.push_back({p, n, uv});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

void Triangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A face is spanned from the corner `origin` by `u` and `v`, with cross(u, v) pointing out.
struct Face {
    glm::vec3 normal, u, v;
};

// The six faces of the unit cube, each with u x v = normal.
constexpr Face kCubeFaces[] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

void FlatQuad(Mesh& m, glm::vec3 origin, glm::vec3 u, glm::vec3 v, glm::vec3 normal) {
    const auto a = Add(m, origin, normal, {0, 0});
    const auto b = Add(m, origin + u, normal, {1, 0});
    const auto c = Add(m, origin + u + v, normal, {1, 1});
    const auto d = Add(m, origin + v, normal, {0, 1});
    Triangle(m, a, b, c);
    Triangle(m, a, c, d);
}

Mesh MakeBox() {
    Mesh m;
    m.name = "Box";
    for (const Face& f : kCubeFaces) FlatQuad(m, f.normal * 0.5f - f.u * 0.5f - f.v * 0.5f, f.u, f.v, f.normal);
    return m;
}

// The flat part of each face, shrunk by the radius, with the rounding laid over as bevels: a
// strip along each edge joining the flat parts of the two faces that meet there, and a triangle at
// each corner joining three. The bevels' vertices are the flat parts' corners with their faces'
// normals, so the light runs smoothly round the edges. The software rasteriser pays for every
// triangle on screen, and at the size an obstacle is seen a finer rounding shows nothing more.
Mesh MakeRoundedBox() {
    Mesh m;
    m.name = "RoundedBox";
    const float inner = 0.5f - kRoundedRadius;
    // The flat corner of the face with normal `n` towards the signs (sx, sy, sz) on the other axes.
    const auto corner = [&](glm::vec3 n, glm::vec3 signs) -> std::uint32_t {
        const glm::vec3 p = n * 0.5f + (glm::vec3(1.0f) - glm::abs(n)) * signs * inner;
        for (std::uint32_t i = 0; i < m.vertices.size(); ++i)
            if (m.vertices[i].normal == n && glm::length(m.vertices[i].position - p) < 1e-6f) return i;
        return 0;
    };
    // Wound counter-clockwise seen from `outside`.
    const auto facing = [&](glm::vec3 outside, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3 n = glm::cross(m.vertices[b].position - m.vertices[a].position,
                                       m.vertices[c].position - m.vertices[a].position);
        if (glm::dot(n, outside) >= 0.0f) Triangle(m, a, b, c);
        else Triangle(m, a, c, b);
    };
    for (const Face& f : kCubeFaces) {
        const auto first = static_cast<std::uint32_t>(m.vertices.size());
        for (const glm::vec2 at : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            const glm::vec3 p = f.normal * 0.5f + (f.u * at.x + f.v * at.y) * inner;
            Add(m, p, f.normal, {at.x * inner + 0.5f, at.y * inner + 0.5f});
        }
        Triangle(m, first, first + 1, first + 2);
        Triangle(m, first, first + 2, first + 3);
    }
    // Each edge lies between two faces along the third axis.
    for (int along = 0; along < 3; ++along) {
        const int a1 = (along + 1) % 3, a2 = (along + 2) % 3;
        for (const float s1 : {-1.0f, 1.0f})
            for (const float s2 : {-1.0f, 1.0f}) {
                glm::vec3 n1(0.0f), n2(0.0f), lo(0.0f), hi(0.0f);
                n1[a1] = s1;
                n2[a2] = s2;
                lo[a1] = hi[a1] = s1;
                lo[a2] = hi[a2] = s2;
                lo[along] = -1.0f;
                hi[along] = 1.0f;
                const glm::vec3 outside = n1 + n2;
                const auto p = corner(n1, lo), q = corner(n1, hi), r = corner(n2, hi), t = corner(n2, lo);
                facing(outside, p, q, r);
                facing(outside, p, r, t);
            }
    }
    for (const float sx : {-1.0f, 1.0f})
        for (const float sy : {-1.0f, 1.0f})
            for (const float sz : {-1.0f, 1.0f}) {
                const glm::vec3 signs(sx, sy, sz);
                facing(signs, corner({sx, 0, 0}, signs), corner({0, sy, 0}, signs), corner({0, 0, sz}, signs));
            }
    return m;
}

Mesh MakeWedge() {
    Mesh m;
    m.name = "Wedge";
    FlatQuad(m, {-0.5f, -0.5f, -0.5f}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});  // bottom
    FlatQuad(m, {-0.5f, -0.5f, 0.5f}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});     // back
    FlatQuad(m, {0.5f, -0.5f, -0.5f}, {-1, 0, 0}, {0, 1, 1}, glm::normalize(glm::vec3(0, 1, -1)));  // slope
    for (float side : {-0.5f, 0.5f}) {
        const glm::vec3 normal(side * 2.0f, 0, 0);
        const auto a = Add(m, {side, -0.5f, -0.5f}, normal, {0, 0});
        const auto b = Add(m, {side, -0.5f, 0.5f}, normal, {1, 0});
        const auto c = Add(m, {side, 0.5f, 0.5f}, normal, {1, 1});
        if (side > 0) Triangle(m, a, c, b);
        else Triangle(m, a, b, c);
    }
    return m;
}

glm::vec3 Around(int i, float radius, float y) {
    const float angle = glm::two_pi<float>() * static_cast<float>(i) / kSegments;
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

Mesh MakeCylinder() {
    Mesh m;
    m.name = "Cylinder";
    for (int i = 0; i < kSegments; ++i) {
        const glm::vec3 b0 = Around(i, 0.5f, -0.5f), b1 = Around(i + 1, 0.5f, -0.5f);
        const glm::vec3 t0 = Around(i, 0.5f, 0.5f), t1 = Around(i + 1, 0.5f, 0.5f);
        const float u0 = static_cast<float>(i) / kSegments, u1 = static_cast<float>(i + 1) / kSegments;
        const auto vb0 = Add(m, b0, glm::normalize(glm::vec3(b0.x, 0, b0.z)), {u0, 0});
        const auto vt0 = Add(m, t0, glm::normalize(glm::vec3(t0.x, 0, t0.z)), {u0, 1});
        const auto vb1 = Add(m, b1, glm::normalize(glm::vec3(b1.x, 0, b1.z)), {u1, 0});
        const auto vt1 = Add(m, t1, glm::normalize(glm::vec3(t1.x, 0, t1.z)), {u1, 1});
        Triangle(m, vb0, vt0, vb1);
        Triangle(m, vt0, vt1, vb1);
    }
    for (float y : {-0.5f, 0.5f}) {
        const glm::vec3 normal(0, y * 2.0f, 0);
        const auto centre = Add(m, {0, y, 0}, normal, {0.5f, 0.5f});
        const auto first = static_cast<std::uint32_t>(m.vertices.size());
        for (int i = 0; i < kSegments; ++i) {
            const glm::vec3 p = Around(i, 0.5f, y);
            Add(m, p, normal, {p.x + 0.5f, p.z + 0.5f});
        }
        for (std::uint32_t i = 0; i < kSegments; ++i) {
            const auto a = first + i, b = first + (i + 1) % kSegments;
            if (y > 0) Triangle(m, centre, b, a);
            else Triangle(m, centre, a, b);
        }
    }
    return m;
}

Mesh MakeSphere() {
    Mesh m;
    m.name = "Sphere";
    // Rings 1..kStacks-1 with a seam column duplicated for the texture; each pole is one vertex
    // per slice so that no triangle collapses.
    const auto ring = [](int k) { return glm::pi<float>() * static_cast<float>(k) / kStacks; };
    std::vector<std::uint32_t> rows;
    for (int k = 1; k < kStacks; ++k) {
        rows.push_back(static_cast<std::uint32_t>(m.vertices.size()));
        const float phi = ring(k);
        for (int i = 0; i <= kSegments; ++i) {
            const float theta = glm::two_pi<float>() * static_cast<float>(i) / kSegments;
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            Add(m, n * 0.5f, n, {static_cast<float>(i) / kSegments, 1.0f - static_cast<float>(k) / kStacks});
        }
    }
    for (std::size_t k = 0; k + 1 < rows.size(); ++k) {
        for (std::uint32_t i = 0; i < kSegments; ++i) {
            const auto a = rows[k] + i, b = a + 1, c = rows[k + 1] + i, d = c + 1;
            Triangle(m, c, a, d);
            Triangle(m, a, b, d);
        }
    }
    for (std::uint32_t i = 0; i < kSegments; ++i) {
        const float u = (static_cast<float>(i) + 0.5f) / kSegments;
        const auto top = Add(m, {0, 0.5f, 0}, {0, 1, 0}, {u, 1});
        Triangle(m, top, rows.front() + i + 1, rows.front() + i);
        const auto bottom = Add(m, {0, -0.5f, 0}, {0, -1, 0}, {u, 0});
        Triangle(m, bottom, rows.back() + i, rows.back() + i + 1);
    }
    return m;
}

Mesh MakeQuad() {
    Mesh m;
    m.name = "Quad";
    FlatQuad(m, {0.5f, -0.5f, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    return m;
}

std::shared_ptr<const Mesh> Build(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box: return std::make_shared<const Mesh>(MakeBox());
        case PrimitiveType::RoundedBox: return std::make_shared<const Mesh>(MakeRoundedBox());
        case PrimitiveType::Wedge: return std::make_shared<const Mesh>(MakeWedge());
        case PrimitiveType::Cylinder: return std::make_shared<const Mesh>(MakeCylinder());
        case PrimitiveType::Sphere: return std::make_shared<const Mesh>(MakeSphere());
        case PrimitiveType::Quad: return std::make_shared<const Mesh>(MakeQuad());
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<const Mesh> Primitives::Get(PrimitiveType type) {
    static std::array<std::shared_ptr<const Mesh>, kAll.size()> built;
    auto& slot = built[static_cast<std::size_t>(type)];
    if (!slot) slot = Build(type);
    return slot;
}

std::shared_ptr<const Mesh> Primitives::Find(std::string_view name) {
    for (PrimitiveType type : kAll)
        if (Name(type) == name) return Get(type);
    return nullptr;
}

std::string_view Primitives::Name(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box: return "Box";
        case PrimitiveType::RoundedBox: return "RoundedBox";
        case PrimitiveType::Wedge: return "Wedge";
        case PrimitiveType::Cylinder: return "Cylinder";
        case PrimitiveType::Sphere: return "Sphere";
        case PrimitiveType::Quad: return "Quad";
    }
    return "";
}

}  // namespace engine
