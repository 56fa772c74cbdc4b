/*
 * Plays back declared settings in place of decoding. A stream counts down its preparing polls,
 * then reports ready or failed for good. RenderFrame writes the frame number into the red and
 * green bytes of each pixel, and FrameShown reads it back from the first one.
 */
#include "engine/video/ScriptedVideoBackend.h"

#include <cmath>
#include <vector>

namespace engine {
namespace {

class ScriptedStream final : public VideoStream {
public:
    // The declaration is copied, so a later Add for the same URL does not change an open stream.
    // _pollsLeft is initialised from _video, which must stay declared before it.
    ScriptedStream(std::string url, const ScriptedVideoBackend::Video* video)
        : _url(std::move(url)), _known(video != nullptr), _video(video ? *video : ScriptedVideoBackend::Video{}),
          _pollsLeft(_video.prepareFrames) {}

    VideoStreamStatus Status() override {
        // An unknown URL runs on the default Video, so it too answers Preparing once before it
        // fails.
        if (_pollsLeft > 0) {
            --_pollsLeft;
            return VideoStreamStatus::Preparing;
        }
        return !_known || _video.fail ? VideoStreamStatus::Failed : VideoStreamStatus::Prepared;
    }
    std::string Error() const override { return _known ? "scripted failure" : "no such video: " + _url; }
    int Width() const override { return _video.width; }
    int Height() const override { return _video.height; }
    double Length() const override { return _video.length; }

    void RenderFrame(double seconds, Texture& target) override {
        const int frame = static_cast<int>(std::floor(seconds * _video.frameRate));
        if (frame == _lastFrame && target.Width() == _video.width) return;
        _lastFrame = frame;
        const auto n = static_cast<std::size_t>(_video.width) * static_cast<std::size_t>(_video.height);
        std::vector<std::uint8_t> rgba(n * 4);
        for (std::size_t i = 0; i < n; ++i) {
            // Frame 300 is stored as red 44 and green 1, which FrameShown turns back into 44 +
            // 256.
            rgba[i * 4 + 0] = static_cast<std::uint8_t>(frame & 0xff);
            rgba[i * 4 + 1] = static_cast<std::uint8_t>((frame >> 8) & 0xff);
            rgba[i * 4 + 2] = 0;
            rgba[i * 4 + 3] = 255;
        }
        target.SetPixels(_video.width, _video.height, std::move(rgba));
    }

private:
    std::string _url;
    bool _known;
    ScriptedVideoBackend::Video _video;
    int _pollsLeft;
    int _lastFrame = -1;
};

}  // namespace

std::unique_ptr<VideoStream> ScriptedVideoBackend::Open(const std::string& url) {
    ++_opened;
    auto it = _videos.find(url);
    return std::make_unique<ScriptedStream>(url, it == _videos.end() ? nullptr : &it->second);
}

// Gives -1 for a texture without a single full pixel. Only 16 bits are stored, so frame 65536
// reads as 0.
int ScriptedVideoBackend::FrameShown(const Texture& texture) {
    const auto& p = texture.Pixels();
    if (p.size() < 4) return -1;
    return p[0] | (p[1] << 8);
}

}  // namespace engine
