#pragma once
// The whole game for one `facadia` run, built from the command line's options: the data
// directory, resource roots, services, the authored scene, all over one world on the simulated
// clock. Construction runs the first frame; the run's loop steps the world after that.

#include "AppOptions.h"
#include "ExitCode.h"

#include "engine/world/World.h"

#include <memory>
#include <optional>
#include <string>

namespace facadia::app {

class GameHost {
public:
    /// Builds the game; on failure returns null and sets `failure` (and `why`, already logged).
    static std::unique_ptr<GameHost> Create(const AppOptions& options, ExitCode& failure, std::string& why);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    engine::World& World() { return *_world; }

private:
    GameHost() = default;
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::unique_ptr<engine::World> _world;
};

}  // namespace facadia::app
