/*
 * Gives a world one video system; a later Install returns the existing one and ignores its
 * backend.
 */
#include "engine/video/VideoSystem.h"

#include "engine/scene/World.h"

namespace engine {

VideoSystem& VideoSystem::Install(World& world, std::shared_ptr<VideoBackend> backend) {
    if (auto* existing = world.GetSystem<VideoSystem>()) return *existing;
    return world.AddSystem<VideoSystem>(FramePhase::Late, std::move(backend));
}

}  // namespace engine
