/*
 * Loads a shared library at run time and forwards calls to it through function pointers.
 * HasDisplay makes the one load attempt, and its outcome stays in the pointers and the reason text
 * for later calls. RunWindowed asks HasDisplay first, so it needs no earlier call.
 */
#include "WindowModule.h"

#include "platform/sdl/WindowModuleAbi.h"

#include "engine/log/Log.h"

#include <dlfcn.h>

#include <cstring>
#include <system_error>

namespace facadia::app {

WindowModule& WindowModule::Instance() {
    static WindowModule module;
    return module;
}

// The module stays mapped to the end of the process, like a linked library.
bool WindowModule::Load() {
    // Set before anything can fail, so HasDisplay does not repeat a failed load.
    _tried = true;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        _why = "the window is unavailable: the executable's directory is unknown";
        return false;
    }
    const std::filesystem::path file = self.parent_path() / sdl::kWindowModuleFile;
    // An absolute path: dlopen never searches the library path for it.
    void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* error = ::dlerror();
        _why = "the window is unavailable: " + std::string(error ? error : file.string());
        return false;
    }
    _abi = reinterpret_cast<const char* (*)()>(::dlsym(module, "facadia_window_module_abi"));
    _hasDisplay = reinterpret_cast<bool (*)(std::string*)>(::dlsym(module, "facadia_window_module_has_display"));
    _run = reinterpret_cast<int (*)(engine::World*, const sdl::WindowModuleRun*)>(::dlsym(module, "facadia_window_module_run"));
    // dlsym gives null for a missing symbol, so the pointers are tested before _abi is called. A
    // library with another ABI string is refused before its other functions run.
    if (!_abi || !_hasDisplay || !_run || std::strcmp(_abi(), sdl::kWindowModuleAbi) != 0) {
        _why = "the window is unavailable: " + file.string() + " is not this build's window module";
        // HasDisplay reads a null pointer here as a failed load and answers with _why.
        _hasDisplay = nullptr;
        _run = nullptr;
        ::dlclose(module);
        return false;
    }
    return true;
}

bool WindowModule::HasDisplay(std::string* why) {
    if (!_tried) Load();
    if (!_hasDisplay) {
        if (why) *why = _why;
        return false;
    }
    return _hasDisplay(why);
}

int WindowModule::RunWindowed(engine::World& world, const sdl::WindowModuleRun& run) {
    if (!HasDisplay(nullptr) || !_run) {
        // _why is empty when the module loaded but itself reported no display.
        engine::Log::Error("{}", _why.empty() ? std::string("no display for the window") : _why);
        return 1;
    }
    return _run(&world, &run);
}

}  // namespace facadia::app
