#pragma once
// The pictures of the 3D scene the building stands in: the sky with a distant skyline and trees,
// the lawn, the paved plinth under the building with its soft contact shadow, and the tile every
// wall cell is drawn with (lit from the upper left, tinted by the cell's paint).

#include "Pictures.h"

#include <vector>

namespace assets {

/// The scene's pictures, at the paths the scene loads them from.
std::vector<Picture> MakeSceneryPictures();

}  // namespace assets
