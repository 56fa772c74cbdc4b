#pragma once
// The game's one palette: soft, warm, friendly colours shared by pictures, panels, skins and
// buildings. Every colour the asset maker uses comes from here, so the look changes in one place.
//
// Painted and unpainted wall cells differ in brightness, not only in hue: a painted cell is a
// strong mid-tone, an unpainted one a pale putty, so the contrast survives grey scale and colour
// blindness.

#include "Colour.h"

#include <array>

namespace assets::palette {

// Neutrals
inline constexpr Colour kCream = Hex(0xFFF6E8);      // panels, light backgrounds
inline constexpr Colour kPutty = Hex(0xE9E2D6);      // unpainted wall, off states
inline constexpr Colour kStone = Hex(0xB8AFA6);      // locked, disabled
inline constexpr Colour kInk = Hex(0x4A3F55);        // captions, outlines
inline constexpr Colour kWhite = Hex(0xFFFFFF);

// Friendly hues
inline constexpr Colour kCoral = Hex(0xFF7F6E);
inline constexpr Colour kPeach = Hex(0xFFB58A);
inline constexpr Colour kButter = Hex(0xFFD66B);
inline constexpr Colour kGold = Hex(0xF5B83D);
inline constexpr Colour kMint = Hex(0x7FD8A9);
inline constexpr Colour kLeaf = Hex(0x6CBF6E);
inline constexpr Colour kTeal = Hex(0x46B8B4);
inline constexpr Colour kSky = Hex(0x7EC0EE);
inline constexpr Colour kBlue = Hex(0x5B8FDB);
inline constexpr Colour kLavender = Hex(0xA995EC);
inline constexpr Colour kPlum = Hex(0x7A5BB5);
inline constexpr Colour kPink = Hex(0xF79BC0);
inline constexpr Colour kSand = Hex(0xEFD6A8);
inline constexpr Colour kGrass = Hex(0x9BD68A);

// Roles
inline constexpr Colour kPainted = Hex(0x3FA7A3);    // a painted cell: deep teal, luma ~0.55
inline constexpr Colour kUnpainted = kPutty;         // an unpainted cell: luma ~0.89
inline constexpr Colour kAction = kMint;             // go / claim / play
inline constexpr Colour kShop = kButter;
inline constexpr Colour kVideo = kLavender;          // anything that plays a rewarded video
inline constexpr Colour kDanger = kCoral;            // leave, close, crossed out
inline constexpr Colour kShadow = Hex(0x4A3F55, 0.28f);

/// Painted colours of buildings' walls, in the order a level set cycles through them: the friendly
/// hues taken down to mid-tones so each stands well apart from the unpainted putty in grey scale.
inline constexpr std::array<Colour, 6> kBuildings = {Hex(0xE8685A), kPainted, Hex(0x4F8FD6),
                                                     Hex(0xE0A526), Hex(0x8A72D8), Hex(0xE07AA6)};

}  // namespace assets::palette
