#pragma once
// Icon shapes, each centred on `c` and about `s` pixels across, for buttons and badges.

#include "Sdf.h"

namespace assets::icon {

Shape Play(glm::vec2 c, float s);
Shape Bag(glm::vec2 c, float s);
Shape Gear(glm::vec2 c, float s);
Shape Pin(glm::vec2 c, float s);
Shape Bolt(glm::vec2 c, float s);
Shape Video(glm::vec2 c, float s);
Shape Cross(glm::vec2 c, float s);
Shape Retry(glm::vec2 c, float s);
Shape Speaker(glm::vec2 c, float s);
Shape SoundWaves(glm::vec2 c, float s);
Shape Star(glm::vec2 c, float s);
Shape Check(glm::vec2 c, float s);
Shape Lock(glm::vec2 c, float s);
Shape Forward(glm::vec2 c, float s);
Shape Door(glm::vec2 c, float s);
Shape Gem(glm::vec2 c, float s);
/// The lighter upper facets of `Gem`, drawn over it.
Shape GemFacets(glm::vec2 c, float s);

}  // namespace assets::icon
