#pragma once
// A material: the look renderers share. Renderers hold a material by shared pointer, so changing
// a material's colour or texture changes every renderer that uses it.

#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Material {
public:
    explicit Material(std::string materialName, glm::vec4 colour = glm::vec4(1.0f))
        : name(std::move(materialName)), _color(colour) {}

    std::string name;

    /// RGBA, each 0..1.
    glm::vec4 Color() const { return _color; }
    void SetColor(glm::vec4 colour) {
        _color = colour;
        ++_revision;
    }

    /// A wet gloss, 0 (none) to 1: the surface is lifted towards white and catches a highlight
    /// where it faces halfway between the light and the eye.
    float Sheen() const { return _sheen; }
    void SetSheen(float sheen) {
        _sheen = sheen;
        ++_revision;
    }

    /// The picture drawn on the surface (a loaded texture, or one a video player writes into); may
    /// be null.
    const std::shared_ptr<const Texture>& MainTexture() const { return _mainTexture; }
    void SetMainTexture(std::shared_ptr<const Texture> texture) {
        _mainTexture = std::move(texture);
        ++_revision;
    }

    /// Grows by one every time the material changes, so a renderer can cache what it uploads.
    std::uint64_t Revision() const { return _revision; }

private:
    glm::vec4 _color;
    float _sheen = 0.0f;
    std::shared_ptr<const Texture> _mainTexture;
    std::uint64_t _revision = 0;
};

}  // namespace engine
