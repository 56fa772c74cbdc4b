#pragma once
// The world's video decoding: holds the backend that video players open their streams with.

#include "engine/video/VideoBackend.h"
#include "engine/scene/FrameSystem.h"

#include <memory>

namespace engine {

class World;

class VideoSystem final : public FrameSystem {
public:
    /// A video system on `backend` (null: none, so players report an error).
    explicit VideoSystem(std::shared_ptr<VideoBackend> backend) : _backend(std::move(backend)) {}
    /// Adds a video system on the Late phase (the first one stays).
    static VideoSystem& Install(World& world, std::shared_ptr<VideoBackend> backend);
    /// The backend, or null when none was given.
    VideoBackend* Backend() const { return _backend.get(); }

private:
    std::shared_ptr<VideoBackend> _backend;
};

}  // namespace engine
