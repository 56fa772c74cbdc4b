#pragma once
// Small scene and animation operations shared across the game, and the game's one random number
// generator: every random choice of the game draws from it.

#include "engine/routine/Routine.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <random>

namespace Manager {

class Utility {
public:
    /// A uniformly drawn integer from `min` inclusive to `max` exclusive; `min` when they are
    /// equal. `max` below `min` is a caller's fault and throws std::invalid_argument.
    static int Random(int min, int max);
    static int Random(int max) { return Random(0, max); }

    /// A routine that waits `seconds` of game time, then calls `callback` once. The caller starts
    /// it on a component of its own.
    static engine::Routine Delayed(std::function<void()> callback, float seconds);

    /// The vector with x replaced by `endValue`, or increased by it when `additive`.
    static glm::vec3 ChangeX(glm::vec3 target, float endValue, bool additive = false);

    /// Completes the target's running tweens, sets its local scale to 1, then pulses it without
    /// end: every second the scale swells by 0.1 on each axis and comes back to 1.
    static void PulseAnimation(engine::Transform& target);

    /// Destroys every child of `target` (at the end of the frame).
    static void DestroyAllChildren(engine::Transform& target);

    /// Seeds the shared generator: a given seed replays a run exactly; none seeds from the
    /// clock. Without a call, the first draw seeds from the clock.
    static void Seed(std::optional<std::uint32_t> seed);
    /// The seed in force (after the first draw or `Seed`).
    static std::uint32_t CurrentSeed();

private:
    static std::mt19937& Generator();
    static std::mt19937 _r;
    static std::uint32_t _seed;
    static bool _seeded;
};

}  // namespace Manager
