#pragma once
// A fresh world on the timing-exact 1 ms step, torn down with the test.

#include "engine/scene/World.h"

#include <memory>

namespace facadia::test {

/// A world whose frames each add exactly `step` ticks of game time.
inline std::unique_ptr<engine::World> MakeWorld(engine::Ticks step = engine::FixedStepClock::kTestStep) {
    return std::make_unique<engine::World>(std::make_unique<engine::FixedStepClock>(step));
}

/// Frames a wait of `seconds` takes at the given step: the first frame at or past the deadline.
inline std::int64_t FramesFor(double seconds, engine::Ticks step = engine::FixedStepClock::kTestStep) {
    const engine::Ticks ticks = engine::SecondsToTicks(seconds);
    return (ticks + step - 1) / step;
}

}  // namespace facadia::test
