#pragma once
// The game's video decoder, loaded on first use: the first video opened loads the video module
// (facadia-video.so in the executable's directory) and every later one goes to it. A module that
// is missing, or is not this build's, leaves video unavailable — said once in the log — and each
// stream then fails its preparation with that reason; the game goes on without the clips.

#include "engine/video/VideoBackend.h"

#include <filesystem>
#include <memory>
#include <string>

namespace facadia::app {

class LazyVideoBackend final : public engine::VideoBackend {
public:
    /// Decodes pictures when `decode`, or only reads each file's size and length. `directory`:
    /// where the module is looked for (empty: the executable's directory).
    explicit LazyVideoBackend(bool decode, std::filesystem::path directory = {});
    ~LazyVideoBackend() override;
    std::unique_ptr<engine::VideoStream> Open(const std::string& url) override;

    /// Whether the module was loaded (false before the first Open, or when it is unavailable).
    bool Loaded() const { return _backend != nullptr; }
    /// Why video is unavailable (empty while it is, or before the first Open).
    const std::string& Unavailable() const { return _why; }

private:
    bool Load();

    bool _decode;
    std::filesystem::path _directory;
    bool _tried = false;
    std::unique_ptr<engine::VideoBackend> _backend;
    std::string _why;
};

}  // namespace facadia::app
