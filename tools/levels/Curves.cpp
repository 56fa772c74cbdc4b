/*
 * Turns a level number into the sizes, obstacle share, gems, budget and roof the generator is
 * asked for. Parse picks the curve from its name, and Request places the number on a 0 to 1 scale
 * that Lerp stretches over each size. No random numbers are drawn here, so equal arguments give
 * equal requests.
 */
#include "tools/levels/Curves.h"

#include <algorithm>
#include <cmath>

namespace facadia::levels {

using FacadiaEditor::Scripts::BuildingType;

namespace {

int Lerp(int from, int to, double t) {
    return from + static_cast<int>(std::lround((to - from) * std::clamp(t, 0.0, 1.0)));
}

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

LevelRequest Curves::Request(Curve curve, int number, int count) {
    // Level 1 gives 0 and level `count` gives 1; a set of one level stays at 0 instead of dividing
    // by zero.
    const double t = count > 1 ? static_cast<double>(number - 1) / (count - 1) : 0.0;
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
            // At t = 0.25 the width is still 3 while the height is already 5 + 4 = 9, against 6 on
            // the main curve.
            request.height = Lerp(5, 12, std::sqrt(t));
            request.obstacleDensity = 0.2;
            break;
        case Curve::Challenging:
            request.width = Lerp(4, 7, t);
            request.depth = Lerp(3, 5, t);
            request.height = Lerp(5, 9, t);
            request.obstacleDensity = 0.16;
            request.challenging = true;
            // In a set of 60, level 41 gets 8 - 7 = 1 and level 42 gets 0.
            request.slack = std::max(0, Lerp(8, -3, t));  // the last levels leave no slide to spare
            request.requireAd = number % 4 == 0;
            break;
    }
    // Levels 1 to 6 get 2, 1, 0, 1, 2 and 0 gems.
    request.gemsPerWall = number % 3 == 0 ? 0 : 1 + number % 2;
    request.type = curve == Curve::Challenging ? BuildingType::Normal : Rarity(number);
    // Level 10 is the first with a named roof (index 1); level 17 takes index 0.
    if (curve != Curve::Challenging && number > 4 && number % 7 == 3) request.roof = kRoofs[(number / 7) % 2];
    return request;
}

}  // namespace facadia::levels
