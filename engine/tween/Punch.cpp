/*
 * Computes the weight of a punch as half sine waves that alternate sides and shrink, with 0 at
 * both ends.
 */
#include "engine/tween/Punch.h"

#include <algorithm>
#include <cmath>

namespace engine {

float PunchWeight(float u, int vibrato, float elasticity) {
    if (!(u > 0.0f) || u >= 1.0f) return 0.0f;  // also catches NaN
    const int halves = std::max(vibrato, 0) + 1;
    const float x = u * static_cast<float>(halves);
    // Rounding may lift x to halves, which would start an extra wave.
    const int k = std::min(static_cast<int>(x), halves - 1);
    const float f = x - static_cast<float>(k);
    // Vibrato 3 gives four halves with amplitudes 1, 0.75, 0.5 and 0.25; elasticity scales only
    // the second and fourth.
    const float amplitude = 1.0f - static_cast<float>(k) / static_cast<float>(halves);
    const float side = (k % 2 == 0) ? 1.0f : -std::clamp(elasticity, 0.0f, 1.0f);
    return amplitude * side * std::sin(3.14159265358979f * f);
}

}  // namespace engine
