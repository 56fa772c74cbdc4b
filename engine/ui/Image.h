#pragma once
// An image widget: a sprite tinted by a colour, optionally filled only in part (a bar that grows
// from one side, or a ring that sweeps round its centre).

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

class Image final : public ComponentOf<Image, Graphic> {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Where a fill starts. Horizontal: Left, Right; vertical: Bottom, Top; radial: Bottom,
    /// Right, Top, Left (the direction from the centre that the sweep starts at).
    enum FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
    enum RadialOrigin { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    std::shared_ptr<const Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    /// The filled fraction, 0..1 (only drawn differently when `type` is Filled).
    float FillAmount() const { return _fillAmount; }
    /// Sets the filled fraction, clamped to 0..1.
    void SetFillAmount(float amount);

    /// Whether the point at `uv` of the rectangle (0,0 lower left .. 1,1 upper right) is drawn
    /// under the current fill; always true when the image is not filled.
    bool FillCovers(glm::vec2 uv) const;

private:
    float _fillAmount = 1.0f;
};

}  // namespace engine
