#pragma once
// The layout pass: fits root canvases to the screen, sizes content-size fitters from their
// layout groups (deepest first, so that a group sees its children's final sizes), then lets each
// layout group place its children (outermost first, so that a child group works in its final
// rectangle) and each clamped scroll view keep its content within its limits. `LayoutSystem`
// runs it every frame in the Late phase, after scripts and tweens have moved things;
// `Canvas::ForceUpdateCanvases()` runs it on demand.
//
// The pass visits only what takes part in it: fitters, layout groups and scroll views put
// themselves on their world's list when they wake and take themselves off when destroyed, and
// the pass orders them as a walk of each canvas's tree would meet them (an interface holds a
// few dozen of them among thousands of objects).

#include "engine/scene/FrameSystem.h"

namespace engine {

class Component;
class Scene;
class World;

class UiLayout {
public:
    /// Runs the layout pass over every active UI tree of the scene.
    static void Rebuild(Scene& scene);
    /// Puts a fitter, layout group or scroll view on its world's list (from its Awake).
    static void Join(Component& part);
    /// Takes it off again (from its OnDestroy).
    static void Leave(Component& part);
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
