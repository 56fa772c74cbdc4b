#pragma once
// What the game and its video module agree on. The module is a shared library next to the
// executable, loaded only when a video is first opened, so that runs which decode nothing never
// map FFmpeg. The game refuses a module whose ABI text differs from its own: another build, another
// compiler, or not ours at all.

namespace platform {

/// Bump when the module's entry points or the engine types it sees change.
inline constexpr const char* kVideoModuleAbi = "facadia-video/1 " __VERSION__;

/// The module's file name, in the executable's directory.
inline constexpr const char* kVideoModuleFile = "facadia-video.so";

}  // namespace platform

// The module's entry points (C names, looked up with dlsym).
//   const char* facadia_video_module_abi();           // kVideoModuleAbi as the module was built
//   engine::VideoBackend* facadia_video_module_create(int decode);  // owned by the caller
