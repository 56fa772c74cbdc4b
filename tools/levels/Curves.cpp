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

LevelSpec Curves::Spec(Curve curve, int number, int count) {
    const double t = count > 1 ? static_cast<double>(number - 1) / (count - 1) : 0.0;
    LevelSpec spec;
    switch (curve) {
        case Curve::Main:
            spec.width = Lerp(3, 8, t);
            spec.depth = Lerp(3, 6, t);
            spec.height = Lerp(4, 12, t);
            spec.obstacleDensity = 0.17 - 0.03 * t;  // a couple on the first 3 x 4 walls
            break;
        case Curve::Alternative:
            // Taller walls sooner, wider ones later, and more obstacles throughout.
            spec.width = Lerp(3, 8, t * t);
            spec.depth = Lerp(3, 6, t * t);
            spec.height = Lerp(5, 12, std::sqrt(t));
            spec.obstacleDensity = 0.2;
            break;
        case Curve::Challenging:
            spec.width = Lerp(4, 7, t);
            spec.depth = Lerp(3, 5, t);
            spec.height = Lerp(5, 9, t);
            spec.obstacleDensity = 0.16;
            spec.challenging = true;
            spec.slack = std::max(0, Lerp(8, -3, t));  // the last levels leave no slide to spare
            spec.requireAd = number % 4 == 0;
            break;
    }
    spec.gemsPerWall = number % 3 == 0 ? 0 : 1 + number % 2;
    spec.type = curve == Curve::Challenging ? BuildingType::Normal : Rarity(number);
    if (curve != Curve::Challenging && number > 4 && number % 7 == 3) spec.roof = kRoofs[(number / 7) % 2];
    return spec;
}

}  // namespace facadia::levels
