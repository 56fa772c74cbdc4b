#pragma once
// Every picture the game shows, by resource path. The sponge pictures follow the catalogue; the
// rest are the interface's own: frames, badges, controls, wheel, map, menus, splash, curtain,
// panels and the application icon.

#include "Canvas.h"
#include "Skins.h"

#include <functional>
#include <string>
#include <vector>

namespace assets {

struct Picture {
    /// Resource path without extension ("Images/Buttons/Play").
    std::string path;
    int width = 0;
    int height = 0;
    /// Backgrounds may cover their whole rectangle; every other picture has a transparent outside.
    bool background = false;
    std::function<void(Canvas&)> draw;
};

/// Resource path of a sponge's shop picture.
std::string SpongePicturePath(const std::string& id);

/// The four places on a map path stretch where level buttons sit, as fractions of its width and
/// height from the top left, bottom place first (the order levels climb).
std::vector<glm::vec2> MapPathPlaces();

/// All pictures, the sponge pictures of `skins` first.
std::vector<Picture> MakePictures(const std::vector<Skin>& skins);

}  // namespace assets
