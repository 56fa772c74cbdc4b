#pragma once
// The range of every number in the tuning document. A value outside its range (or not a number at
// all) would break the game where it is used: a reward cast to a gem count, a multiplied prize, a
// wheel that never stops, a sponge that never arrives. Such a value is refused with one line that
// names it, and the value in force before the document stays. Colour channels are clamped to 0..1.

#include "game/config/GlobalConfigData.h"

#include <string_view>

namespace Config::TuningLimits {

/// The most gems one reward, prize or price may be, so that sums and products of them stay far
/// inside a gem count.
inline constexpr std::int32_t kMaxGems = 1'000'000;
/// The largest multiplier a rewarded video may give.
inline constexpr std::int32_t kMaxMultiplier = 100;

/// Puts back, from the same entry of `previous` (or the default entry where `previous` has fewer),
/// every value of `fresh` outside its range, logging one line for each under `source`; clamps
/// colour channels. Answers how many values were refused or clamped.
int Enforce(GlobalConfigData& fresh, const GlobalConfigData& previous, std::string_view source);

}  // namespace Config::TuningLimits
