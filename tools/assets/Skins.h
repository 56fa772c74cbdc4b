#pragma once
// Sponge skins: one small model per catalogue id, built from the engine's primitives. The same
// parts make the 3D prefab and the shop picture (a front view of them), so the two always agree.
//
// Buyable skins get one of nine everyday looks; reward skins one of nine special ones, with gold
// trim, extra pieces and a glow in their picture. An id that names a look of its kind gets it;
// the others take the remaining looks in catalogue order, and a catalogue longer than nine of a
// kind repeats the looks in other colours.

#include "Canvas.h"
#include "Catalogue.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace assets {

enum class Primitive { Box, RoundedBox, Wedge, Cylinder, Sphere };

struct SkinPart {
    std::string name;
    Primitive mesh = Primitive::Box;
    glm::vec3 position{0};
    glm::vec3 scale{1};
    /// Turn about the camera axis, degrees.
    float roll = 0;
    /// A cylinder whose axis points at the camera (a disc seen face on) instead of up.
    bool facing = false;
    Colour colour;
};

struct Skin {
    std::string id;
    bool isReward = false;
    /// The look's name, for the contact sheet and messages.
    std::string look;
    std::vector<SkinPart> parts;
};

/// The skins of a catalogue, in its order.
std::vector<Skin> MakeSkins(const std::vector<SpongeEntry>& sponges);
/// The skin's prefab description (the engine's JSON prefab format).
std::string SkinPrefabJson(const Skin& skin);
/// Draws the skin seen from the front, filling most of a square canvas.
void DrawSkin(Canvas& canvas, const Skin& skin);
/// Resource path of a skin's prefab, without extension.
std::string SkinPath(const std::string& id);

}  // namespace assets
