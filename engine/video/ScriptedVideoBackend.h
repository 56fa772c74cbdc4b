#pragma once
// A video backend for tests: videos are declared by URL with their size, length and how many
// frames preparing takes; an undeclared URL fails to prepare. Each decoded picture is one solid
// colour that encodes the frame number, so a test can tell which frame reached the texture.

#include "engine/video/VideoBackend.h"

#include <map>

namespace engine {

class ScriptedVideoBackend final : public VideoBackend {
public:
    struct Video {
        int width = 16;
        int height = 16;
        double length = 1.0;
        double frameRate = 30.0;
        /// Polls that answer Preparing before the stream is prepared.
        int prepareFrames = 1;
        /// Fails after preparing instead of becoming ready.
        bool fail = false;
    };

    /// Declares (or replaces) the video at `url`.
    void Add(const std::string& url, Video video) { _videos[url] = video; }
    std::unique_ptr<VideoStream> Open(const std::string& url) override;

    /// Streams opened so far.
    int OpenCount() const { return _opened; }
    /// The frame number that a picture written by this backend shows.
    static int FrameShown(const Texture& texture);

private:
    std::map<std::string, Video> _videos;
    int _opened = 0;
};

}  // namespace engine
