// The video module's entry points over the FFmpeg backend.

#include "platform/video/FfmpegVideoBackend.h"
#include "platform/video/VideoModuleAbi.h"

extern "C" {

// A constant of this module, not to be freed by the caller.
__attribute__((visibility("default"))) const char* facadia_video_module_abi() {
    return platform::kVideoModuleAbi;
}

// Any nonzero `decode` selects decoding. The backend must be destroyed before the module is
// unloaded, because its virtual functions live here.
__attribute__((visibility("default"))) engine::VideoBackend* facadia_video_module_create(int decode) {
    return new platform::FfmpegVideoBackend(decode ? platform::FfmpegVideoBackend::Mode::Decode
                                                   : platform::FfmpegVideoBackend::Mode::DurationOnly);
}

}
