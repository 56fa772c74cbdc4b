#pragma once
// A video resource: where its .mp4 file is. Decoding is the platform's video backend's job.

#include <filesystem>
#include <string>

namespace engine {

class VideoClip {
public:
    VideoClip(std::string clipName, std::filesystem::path filePath) : name(std::move(clipName)), _file(std::move(filePath)) {}

    std::string name;

    /// The .mp4 file on disk.
    const std::filesystem::path& File() const { return _file; }
    /// A file:// URL of the clip (percent-encoded), for a video player's URL source.
    std::string Url() const;

private:
    std::filesystem::path _file;
};

}  // namespace engine
