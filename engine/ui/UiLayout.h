#pragma once
// The layout pass: fits root canvases to the screen, sizes content-size fitters from their
// layout groups (deepest first, so that a group sees its children's final sizes), then lets each
// layout group place its children (outermost first, so that a child group works in its final
// rectangle) and each clamped scroll view keep its content within its limits. `LayoutSystem`
// runs it every frame in the Late phase, after scripts and tweens have moved things;
// `Canvas::ForceUpdateCanvases()` runs it on demand.

#include "engine/scene/FrameSystem.h"

namespace engine {

class Scene;
class World;

class UiLayout {
public:
    /// Runs the layout pass over every active UI tree of the scene.
    static void Rebuild(Scene& scene);
};

class LayoutSystem final : public FrameSystem {
public:
    /// A layout system over `world`'s scene.
    explicit LayoutSystem(World& world) : _world(&world) {}
    /// The world's layout system, adding one on the Late phase if it has none.
    static LayoutSystem& Ensure(World& world);
    void OnFrame() override;

private:
    World* _world;
};

}  // namespace engine
