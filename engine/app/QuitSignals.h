#pragma once
// SIGTERM and SIGINT as a clean quit: the handlers only set a flag (all a signal handler may safely
// do); the main loop reads it and quits the world, which runs the quit callbacks and saves the
// preference store. QuitOnSignalSystem, which the owner of a running game adds to its world, does
// that read once per frame.

#include "engine/scene/FrameSystem.h"

namespace engine {

class QuitSignals {
public:
    /// Installs the SIGTERM and SIGINT handlers; false (logged) when the system refused.
    static bool Install();
    /// Gives SIGTERM and SIGINT back their default action and forgets an arrived signal.
    static void Uninstall();
    /// Whether a quit signal has arrived since Install (or the last Reset).
    static bool Requested();
    /// Forgets an arrived signal.
    static void Reset();
};

/// Quits the current world on the first frame after a quit signal arrived.
class QuitOnSignalSystem final : public FrameSystem {
public:
    /// Calls World::Quit once a signal has arrived.
    void OnFrame() override;
};

}  // namespace engine
