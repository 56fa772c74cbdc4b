#pragma once
// What decodes video: a decoder on the desktop, a scripted one in tests. The player opens a stream
// by URL, polls it once per frame until it is prepared (or has failed), then asks it for the
// picture at each playing time.

#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

enum class VideoStreamStatus { Preparing, Prepared, Failed };

class VideoStream {
public:
    virtual ~VideoStream() = default;
    /// Whether the stream is ready; polled once per frame while preparing.
    virtual VideoStreamStatus Status() = 0;
    /// Why preparing failed (for the log).
    virtual std::string Error() const { return {}; }
    /// Picture size and length in seconds, once prepared.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual double Length() const = 0;
    /// Writes the picture at `seconds` into `target` (only when it differs from the last one).
    virtual void RenderFrame(double seconds, Texture& target) = 0;
};

class VideoBackend {
public:
    virtual ~VideoBackend() = default;
    /// Starts opening the video at `url` (a file path or file:// URL); never null.
    virtual std::unique_ptr<VideoStream> Open(const std::string& url) = 0;
};

}  // namespace engine
