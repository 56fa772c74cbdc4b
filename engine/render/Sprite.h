#pragma once
// A sprite: a named picture (or a rectangle of one) that images and buttons show.

#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

struct SpriteRect {
    int x = 0, y = 0, width = 0, height = 0;  ///< in texture pixels, from the top left
};

class Sprite {
public:
    Sprite() = default;
    Sprite(std::string spriteName, std::shared_ptr<const Texture> tex)
        : name(std::move(spriteName)), texture(std::move(tex)) {
        if (texture) rect = {0, 0, texture->Width(), texture->Height()};
    }

    std::string name;
    std::shared_ptr<const Texture> texture;
    SpriteRect rect;
};

}  // namespace engine
