#pragma once
// Resizes its object to what its layout group needs (a list that grows with its entries, so that a
// scroll view has the whole of it to scroll), or a label to its text. Runs in the layout pass,
// before the groups above it place their children.

#include "engine/scene/Component.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class ContentSizeFitter final : public ComponentOf<ContentSizeFitter> {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Awake() override { UiLayout::Join(*this); }
    void OnDestroy() override { UiLayout::Leave(*this); }
};

}  // namespace engine
