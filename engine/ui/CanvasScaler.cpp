/*
 * Works out how many screen pixels one canvas unit takes, from a fixed factor or from the screen's
 * ratio to the reference size.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactorFor(glm::vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        if (scaleFactor > 0.0f) return scaleFactor;
        Log::Error("CanvasScaler: scale factor {} is not positive, using 1", scaleFactor);
        return 1.0f;
    }
    // The ratios and logarithms below need sizes above zero.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) {
        Log::Error("CanvasScaler: reference {}x{} or screen {}x{} unusable, using scale 1", referenceResolution.x,
                   referenceResolution.y, screen.x, screen.y);
        return 1.0f;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // With reference 1080x1920 and screen 2160x1920 the logarithms are 1 and 0: match 0 gives 2,
    // match 1 gives 1, match 0.5 about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace engine
