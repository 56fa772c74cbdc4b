#pragma once
// The desktop window, loaded on demand: the first question about a display loads the window module
// (facadia-window.so in the executable's directory). A module that is missing or is not this
// build's means no window — the reason comes back as the display's absence, in one line, and the
// game runs headless.

#include "platform/sdl/WindowModuleAbi.h"

#include "engine/scene/World.h"

#include <filesystem>
#include <string>

namespace facadia::app {

class WindowModule {
public:
    /// The process's window module, loaded from the executable's directory on first use.
    static WindowModule& Instance();

    /// Whether a window can be opened here; when not, `why` says why in one line.
    bool HasDisplay(std::string* why = nullptr);
    /// Runs `world` in the window until it closes, the world quits or `run` says it is over.
    /// Returns 0, or 1 when no window could be opened.
    int RunWindowed(engine::World& world, const sdl::WindowModuleRun& run);

private:
    bool Load();

    bool _tried = false;
    std::string _why;
    const char* (*_abi)() = nullptr;
    bool (*_hasDisplay)(std::string*) = nullptr;
    int (*_run)(engine::World*, const sdl::WindowModuleRun*) = nullptr;
};

}  // namespace facadia::app
