#include "game/base/Utility.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/SystemClock.h"
#include "engine/tween/Tween.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Manager {

std::mt19937 Utility::_r;
std::uint32_t Utility::_seed = 0;
bool Utility::_seeded = false;

void Utility::Seed(std::optional<std::uint32_t> seed) {
    if (seed) {
        _seed = *seed;
    } else {
        const std::int64_t now = engine::SystemClock::Current().UtcFileTime();
        _seed = static_cast<std::uint32_t>(now ^ (now >> 32));
    }
    _r.seed(_seed);
    _seeded = true;
}

std::uint32_t Utility::CurrentSeed() {
    Generator();
    return _seed;
}

std::mt19937& Utility::Generator() {
    if (!_seeded) Seed(std::nullopt);
    return _r;
}

// Rejection sampling over the generator's 32-bit output, so that a seed gives the same draws
// with every standard library (the library's distributions are not portable).
int Utility::Random(int min, int max) {
    if (max < min) throw std::invalid_argument(fmt::format("Utility.Random: max {} is below min {}", max, min));
    if (max == min) return min;
    const std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % range);
    std::uint64_t draw;
    do {
        draw = Generator()();
    } while (draw >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(draw % range));
}

engine::Routine Utility::Delayed(std::function<void()> callback, float seconds) {
    co_await engine::WaitForSeconds{seconds};
    if (callback) callback();
}

glm::vec3 Utility::ChangeX(glm::vec3 target, float endValue, bool additive) {
    target.x = additive ? target.x + endValue : endValue;
    return target;
}

void Utility::PulseAnimation(engine::Transform& target) {
    engine::Tween::Kill(target, true);
    target.SetLocalScale(glm::vec3(1.0f));
    // A punch with no vibration and no elasticity is one smooth swell out and back.
    engine::Tween::PunchScale(target, glm::vec3(0.1f), 1.0f, 0, 0.0f).SetLoops(-1, engine::LoopType::Restart);
}

void Utility::DestroyAllChildren(engine::Transform& target) {
    for (int i = 0; i < target.ChildCount(); ++i) engine::Destroy(target.GetChild(i).gameObject());
}

}  // namespace Manager
