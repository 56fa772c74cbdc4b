#include "tools/levels/Curves.h"

#include <algorithm>
#include <cmath>

namespace facadia::levels {

using FacadiaEditor::Scripts::BuildingType;

namespace {

int Lerp(int from, int to, double t) {
    return from + static_cast<int>(std::lround((to - from) * std::clamp(t, 0.0, 1.0)));
}

// The floor under each wall's fewest slides past the opening, from just after it to the long
// run's end (walls of the last opening levels take about 25 to 35, 8 x 14 walls 30 to 45).
constexpr int kMainFloorFrom = 22, kMainFloorTo = 30;
constexpr int kAlternativeFloorFrom = 24, kAlternativeFloorTo = 32;

BuildingType Rarity(int number) {
    if (number % 10 == 0) return BuildingType::Epic;
    if (number % 5 == 0) return BuildingType::Rare;
    return BuildingType::Normal;
}

}  // namespace

bool Curves::Parse(const std::string& name, Curve& curve) {
    if (name == "main") curve = Curve::Main;
    else if (name == "alternative") curve = Curve::Alternative;
    else if (name == "challenging") curve = Curve::Challenging;
    else return false;
    return true;
}

bool Curves::OwnSeed(Curve curve, int number) {
    return curve != Curve::Challenging && number > kOpening;
}

std::uint64_t Curves::LevelSeed(std::uint64_t setSeed, int number) {
    // Two rounds of the generator's own mixing: neighbouring numbers give unrelated streams.
    Rng mix(setSeed * 0x100000001B3ull + static_cast<std::uint64_t>(number));
    mix.Next();
    return mix.Next();
}

namespace {

// A normal level past the opening, u running from 0 just after it to 1 at the long run's end.
LevelRequest LongRun(Curve curve, int number) {
    const double u = std::clamp(static_cast<double>(number - Curves::kOpening) / (Curves::kLongRunEnd - Curves::kOpening), 0.0, 1.0);
    LevelRequest request;
    request.width = 8;  // the widest wall the camera frames on a phone held upright
    if (curve == Curve::Main) {
        request.depth = Lerp(6, 8, u);
        request.height = Lerp(12, 14, u);
        request.obstacleDensity = 0.14 + 0.01 * u;
        request.minSlides = Lerp(kMainFloorFrom, kMainFloorTo, u);
    } else {
        // Taller first and deeper later, as in its opening; denser than the main curve, thinning
        // as the walls grow (much denser and most large random walls cannot be painted at all).
        request.depth = Lerp(6, 8, u * u);
        request.height = Lerp(12, 14, std::sqrt(u));
        request.obstacleDensity = 0.2 - 0.05 * std::sqrt(u);
        request.minSlides = Lerp(kAlternativeFloorFrom, kAlternativeFloorTo, u);
    }
    // More gems as the levels go on; every third level still has none, as in the opening.
    request.gemsPerWall = number % 3 == 0 ? 0 : 1 + number % 2 + (u >= 0.5 ? 1 : 0);
    return request;
}

}  // namespace

LevelRequest Curves::Request(Curve curve, int number, int count) {
    if (curve == Curve::Challenging || number <= kOpening) return Opening(curve, number, count);
    LevelRequest request = LongRun(curve, number);
    request.type = Rarity(number);
    if (number % 7 == 3) request.roof = kRoofs[(number / 7) % 2];
    return request;
}

LevelRequest Curves::Opening(Curve curve, int number, int count) {
    // The normal openings were laid out over their 60 levels; the challenging set over its count.
    const int span = curve == Curve::Challenging ? count : kOpening;
    const double t = span > 1 ? static_cast<double>(number - 1) / (span - 1) : 0.0;
    LevelRequest request;
    switch (curve) {
        case Curve::Main:
            request.width = Lerp(3, 8, t);
            request.depth = Lerp(3, 6, t);
            request.height = Lerp(4, 12, t);
            request.obstacleDensity = 0.17 - 0.03 * t;  // a couple on the first 3 x 4 walls
            break;
        case Curve::Alternative:
            // Taller walls sooner, wider ones later, and more obstacles throughout.
            request.width = Lerp(3, 8, t * t);
            request.depth = Lerp(3, 6, t * t);
            request.height = Lerp(5, 12, std::sqrt(t));
            request.obstacleDensity = 0.2;
            break;
        case Curve::Challenging:
            request.width = Lerp(4, 7, t);
            request.depth = Lerp(3, 5, t);
            request.height = Lerp(5, 9, t);
            request.obstacleDensity = 0.16;
            request.challenging = true;
            request.slack = std::max(0, Lerp(8, -3, t));  // the last levels leave no slide to spare
            request.requireAd = number % 4 == 0;
            break;
    }
    request.gemsPerWall = number % 3 == 0 ? 0 : 1 + number % 2;
    request.type = curve == Curve::Challenging ? BuildingType::Normal : Rarity(number);
    if (curve != Curve::Challenging && number > 4 && number % 7 == 3) request.roof = kRoofs[(number / 7) % 2];
    return request;
}

}  // namespace facadia::levels
