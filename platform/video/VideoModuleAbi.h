#pragma once
// What the game and its video module agree on. The module is a shared library next to the
// executable, loaded only when a video is first opened, so that runs which decode nothing never
// map FFmpeg. The game refuses a module whose ABI text differs from its own: other sources, another
// compiler, or not ours at all.

#include "generated/ModuleInterface.h"

namespace platform {

/// The module's ABI: the id the build makes of the headers it and the game were compiled from
/// (cmake/ModuleInterface.cmake).
inline constexpr const char* kVideoModuleAbi = "facadia-video " FACADIA_MODULE_INTERFACE " " __VERSION__;

/// The module's file name, in the executable's directory.
inline constexpr const char* kVideoModuleFile = "facadia-video.so";

}  // namespace platform

// The module's entry points (C names, looked up with dlsym).
//   const char* facadia_video_module_abi();           // kVideoModuleAbi as the module was built
//   engine::VideoBackend* facadia_video_module_create(int decode);  // owned by the caller
