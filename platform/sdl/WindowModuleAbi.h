#pragma once
// What the game and its window module agree on. The module (SDL2, SDL_mixer and the GL renderer)
// is a shared library next to the executable, loaded only when the game looks for a display, so
// headless runs never map the window's libraries. The module's code calls the engine and the game
// inside the executable; the game refuses a module whose ABI text differs from its own.

#include "generated/ModuleInterface.h"

namespace facadia::sdl {

/// The module's ABI: the id the build makes of the headers it and the game were compiled from
/// (cmake/ModuleInterface.cmake), so a module of other sources or another compiler is refused.
inline constexpr const char* kWindowModuleAbi = "facadia-window " FACADIA_MODULE_INTERFACE " " __VERSION__;

/// The module's file name, in the executable's directory.
inline constexpr const char* kWindowModuleFile = "facadia-window.so";

/// One run of the game in the window, as the game asks for it.
struct WindowModuleRun {
    /// Stop after this much game time (0: when the window is closed or `frame` says so).
    double seconds = 0.0;
    /// Write a PNG of the window to this file (null: none) once `screenshotAfter` seconds of game
    /// time have passed or `frame` is done, whichever comes first; the run then stops.
    const char* screenshot = nullptr;
    double screenshotAfter = 2.0;
    /// Called after every frame is drawn, before it is shown; returns false when the run is done.
    /// Null: none.
    bool (*frame)(void* user) = nullptr;
    void* user = nullptr;
};

}  // namespace facadia::sdl

// The module's entry points (C names, looked up with dlsym).
//   const char* facadia_window_module_abi();
//   bool facadia_window_module_has_display(std::string* why);
//   int facadia_window_module_run(engine::World* world, const facadia::sdl::WindowModuleRun* run);
