#pragma once
// Game time as game code reads it: the current world's clock, in seconds.

#include "engine/time/Clock.h"

namespace engine {

class Time {
public:
    /// Game time in seconds at the start of the current frame.
    static float time();
    /// Seconds the current frame added.
    static float deltaTime();
    /// Frames begun so far.
    static std::int64_t frameCount();
    /// Game time in ticks at the start of the current frame.
    static Ticks ticks();
};

}  // namespace engine
