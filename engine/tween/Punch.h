#pragma once
// The punch: a damped back-and-forth away from a start value that ends exactly on it.
//
// For progress u in 0..1, vibrato n (clamped to 0 or more) and elasticity e (clamped to 0..1), the
// motion is split into n + 1 half-waves. With x = (n + 1) u, k = floor(x) and f = x - k,
//   value(u) = start + offset * w(u),   w(u) = (1 - k / (n + 1)) * s_k * sin(pi f),
// where s_k = 1 on even half-waves (towards the offset) and s_k = -e on odd ones (back past the
// start). Each half-wave starts and ends on the start value, the first reaches the full offset at
// its middle, later ones shrink linearly, and |w| <= 1, so no axis ever goes past `offset`. At u = 1
// the value is exactly the start. Vibrato 0 gives one swell out and back; elasticity 0 never
// swings past the start.

namespace engine {

/// The punch weight w(u) above, in -1..1; exactly 0 at u <= 0 and u >= 1.
float PunchWeight(float u, int vibrato, float elasticity);

}  // namespace engine
