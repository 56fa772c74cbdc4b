#pragma once
// Cross-promotion clips: a few seconds of a sponge painting a wall, drawn frame by frame and
// encoded to H.264 MP4 by Debian's ffmpeg command-line tool (run without a shell, so nothing in
// the catalogue reaches a command line as text to interpret).

#include "Catalogue.h"

#include <filesystem>
#include <string>

namespace assets {

struct VideoSettings {
    std::string ffmpeg = "ffmpeg";
    int width = 240;
    int height = 416;
    int fps = 24;
    double seconds = 3.0;
};

/// Draws and encodes the clip for `video` (the `index`-th of the catalogue) into `file`; false
/// with `error` when the encoder is missing or fails.
bool MakeVideo(const CrossVideoEntry& video, int index, const std::filesystem::path& file, const VideoSettings& settings,
               std::string& error);

}  // namespace assets
