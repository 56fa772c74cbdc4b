/*
 * Converts between seconds and whole ticks, and supplies frame steps that are either constant or
 * measured on the steady clock.
 */
#include "engine/time/Clock.h"

#include <cmath>

namespace engine {

Ticks SecondsToTicks(double seconds) {
    return static_cast<Ticks>(std::llround(seconds * static_cast<double>(kTicksPerSecond)));
}

double TicksToSeconds(Ticks ticks) { return static_cast<double>(ticks) / kTicksPerSecond; }

// A step of zero or less falls back to kPlayStep, so game time keeps advancing.
FixedStepClock::FixedStepClock(Ticks step) : _step(step > 0 ? step : kPlayStep) {}

RealClock::RealClock(Ticks maxStep) : _maxStep(maxStep) {}

Ticks RealClock::NextFrameStep() {
    auto now = Steady::now();
    if (!_started) {
        _started = true;
        _last = now;
        return 0;
    }
    Ticks step = std::chrono::duration_cast<std::chrono::microseconds>(now - _last).count();
    // The full reading is stored, so time cut off by the cap is dropped, not carried into the next
    // frame.
    _last = now;
    return step > _maxStep ? _maxStep : step;
}

}  // namespace engine
