#pragma once
// Frame clocks and game time.
//
// Game time is kept in whole ticks (microseconds) so that waits and delays end on an exact frame.
// A frame clock says how much game time each frame adds: the real clock measures the wall clock,
// the fixed-step clock adds the same whole number of ticks every frame, as fast as the CPU allows.

#include <chrono>
#include <cstdint>

namespace engine {

using Ticks = std::int64_t;
inline constexpr Ticks kTicksPerSecond = 1'000'000;

/// Seconds (float, as game code holds durations) to ticks, rounded to the nearest tick.
Ticks SecondsToTicks(double seconds);
double TicksToSeconds(Ticks ticks);

class FrameClock {
public:
    virtual ~FrameClock() = default;
    /// The game time that the frame about to run adds, in ticks.
    virtual Ticks NextFrameStep() = 0;
};

/// Fixed steps: 1 ms for timing-exact tests, 16,667 µs (1/60 s) for play.
class FixedStepClock final : public FrameClock {
public:
    static constexpr Ticks kPlayStep = 16'667;
    static constexpr Ticks kTestStep = 1'000;

    explicit FixedStepClock(Ticks step = kPlayStep);
    Ticks NextFrameStep() override { return _step; }
    Ticks Step() const { return _step; }

private:
    Ticks _step;
};

/// The wall clock. A frame that took longer than `maxStep` (a debugger stop, a stall) counts as
/// `maxStep`, so that nothing jumps far ahead at once.
class RealClock final : public FrameClock {
public:
    explicit RealClock(Ticks maxStep = kTicksPerSecond / 3);
    Ticks NextFrameStep() override;

private:
    using Steady = std::chrono::steady_clock;
    Ticks _maxStep;
    Steady::time_point _last;
    bool _started = false;
};

/// The game clock as the frame loop advances it.
struct GameTime {
    Ticks now = 0;        ///< game time at the start of the current frame
    Ticks delta = 0;      ///< ticks the current frame added
    std::int64_t frame = 0;  ///< frames begun so far (the first frame is 1)
};

}  // namespace engine
