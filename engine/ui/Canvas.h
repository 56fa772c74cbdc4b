#pragma once
// A canvas: the root of a UI tree, laid over the 3D view in screen space.
//
// A canvas at the top of its UI tree (no canvas above it) covers the screen: its rectangle is the
// screen size in canvas units, and it is scaled so that one canvas unit is `ScaleFactor()` screen
// pixels, which makes world positions of its widgets screen pixels. Canvases are drawn, and hit
// by the pointer, in order of `sortingOrder` (higher on top), then in scene order. A canvas
// below another canvas is an ordinary part of the outer one.

#include "engine/scene/Component.h"

#include <vector>

namespace engine {

class Scene;

class Canvas final : public ComponentOf<Canvas> {
public:
    int sortingOrder = 0;

    Canvas() = default;
    Canvas(const Canvas& other) : ComponentOf(other), sortingOrder(other.sortingOrder) {}
    ~Canvas() override;
    void Awake() override;
    void OnDestroy() override;

    /// Canvas units to screen pixels (from the canvas scaler beside it, 1 without one).
    float ScaleFactor() const;
    /// No canvas above it.
    bool IsRootCanvas() const;
    /// Sizes and scales the canvas to the screen (a root canvas only).
    void FitToScreen();

    /// Brings every canvas layout of the current world up to date now (positions read right after
    /// building or moving widgets are otherwise those of the last frame's layout).
    static void ForceUpdateCanvases();
    /// The root canvases of active objects in the scene, in drawing order (bottom first).
    static std::vector<Canvas*> RootCanvases(const Scene& scene);

private:
    // Awoken canvases are listed in their world, so that finding the root canvases each frame
    // does not walk every object of the scene, and a world's end takes its list with it.
    void Forget();
};

}  // namespace engine
