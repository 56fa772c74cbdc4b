#pragma once
// The cross-promotion clips through the page's video element: a clip the game downloaded into
// its data directory is handed to a muted <video> as a blob, seeked to each playing time the
// engine asks for, and drawn through a 2D canvas into the player's texture. The browser decodes
// (H.264 MP4 everywhere the game runs); nothing of FFmpeg is needed.

#include "engine/video/VideoBackend.h"

namespace facadia::web {

class WebVideoBackend final : public engine::VideoBackend {
public:
    std::unique_ptr<engine::VideoStream> Open(const std::string& url) override;
};

}  // namespace facadia::web
