// The window module's entry points over the SDL window.

#include "platform/sdl/Window.h"
#include "platform/sdl/WindowModuleAbi.h"

#include <string>

extern "C" {

// Gives the text compiled into this module, for the game to compare with its own copy before it
// relies on the other entry points.
__attribute__((visibility("default"))) const char* facadia_window_module_abi() {
    return facadia::sdl::kWindowModuleAbi;
}

__attribute__((visibility("default"))) bool facadia_window_module_has_display(std::string* why) {
    return facadia::sdl::HasDisplay(why);
}

__attribute__((visibility("default"))) int facadia_window_module_run(engine::World* world,
                                                                    const facadia::sdl::WindowModuleRun* run) {
    facadia::sdl::WindowOptions options;
    options.seconds = run->seconds;
    // Null means no screenshot, and assigning a null C string would be undefined, so the default
    // is kept instead.
    if (run->screenshot) options.screenshot = run->screenshot;
    options.screenshotAfter = run->screenshotAfter;
    if (run->contrast) options.contrast = run->contrast;
    // Captures the pointer and not a copy, so the caller's struct must stay alive until the run
    // returns.
    if (run->frame) options.script = [run](facadia::sdl::WindowSession&) { return run->frame(run->user); };
    return facadia::sdl::RunWindowed(*world, options);
}

}
