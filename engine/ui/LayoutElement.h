#pragma once
// Overrides how a layout group treats one child: leave it out, or give it a preferred size other
// than its current one.

#include "engine/scene/Component.h"

namespace engine {

class LayoutElement final : public ComponentOf<LayoutElement> {
public:
    /// The parent's layout group neither places nor counts this object.
    bool ignoreLayout = false;
    /// Preferred sizes; negative means "use the current size".
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
};

}  // namespace engine
