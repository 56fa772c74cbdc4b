#pragma once
// One wall of the building drawn as text, top row first, two characters a cell:
//   o  painted      .  not painted yet      *  a gem still to collect
//   #  obstacle     @  the sponge
// With colour, painted cells are blocks in the level's paint colour and the rest is shaded.

#include "game/puzzle/BuildingSide.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace facadia::app {

struct WallPicture {
    enum class Colour { None, Palette256, TrueColour };

    /// The picture's rows, top first.
    static std::vector<std::string> Draw(const Manager::BuildingSide& side, glm::ivec2 sponge, glm::vec4 paint,
                                         Colour colour);
    /// Paintable cells of the wall, and how many of them are painted.
    static void Count(const Manager::BuildingSide& side, int& paintable, int& painted);
};

}  // namespace facadia::app
