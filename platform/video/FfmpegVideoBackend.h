#pragma once
// Video files decoded with FFmpeg (libavformat, libavcodec, libswscale) for the engine's video
// players. Only local files are opened: a path or a file:// URL.
//
// Decode mode writes the picture due at each playing time into the player's texture, decoding
// every frame up to it (inter-frame codecs need them) and converting only the last. Duration mode,
// for headless runs, reads the container and its video stream (size, length) and decodes
// nothing, so the player's notifications keep the file's real timing at no decoding cost.
//
// A file that cannot be read as a video fails its preparation, with FFmpeg's reason.

#include "engine/video/VideoBackend.h"

#include <memory>
#include <string>

namespace platform {

class FfmpegVideoBackend final : public engine::VideoBackend {
public:
    enum class Mode { Decode, DurationOnly };

    /// A backend that decodes pictures, or only reads each file's size and length.
    explicit FfmpegVideoBackend(Mode mode = Mode::Decode) : _mode(mode) {}
    std::unique_ptr<engine::VideoStream> Open(const std::string& url) override;

private:
    Mode _mode;
};

}  // namespace platform
