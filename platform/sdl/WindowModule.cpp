// The window module's entry points over the SDL window.

#include "platform/sdl/Window.h"
#include "platform/sdl/WindowModuleAbi.h"

#include <string>

extern "C" {

__attribute__((visibility("default"))) const char* facadia_window_module_abi() {
    return facadia::sdl::kWindowModuleAbi;
}

__attribute__((visibility("default"))) bool facadia_window_module_has_display(std::string* why) {
    return facadia::sdl::HasDisplay(why);
}

__attribute__((visibility("default"))) int facadia_window_module_run(engine::World* world, double seconds) {
    facadia::sdl::WindowOptions options;
    options.seconds = seconds;
    return facadia::sdl::RunWindowed(*world, options);
}

}
