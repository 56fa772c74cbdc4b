#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) {
    // NaN would make every comparison false; a broken tween must not leave a half-defined bar.
    if (std::isnan(amount)) amount = 0.0f;
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

bool Image::FillCovers(glm::vec2 uv) const {
    if (type != Type::Filled) return true;
    if (_fillAmount >= 1.0f) return true;
    if (_fillAmount <= 0.0f) return false;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            return fillOrigin == Right ? uv.x >= 1.0f - _fillAmount : uv.x <= _fillAmount;
        case FillMethod::Vertical:
            return fillOrigin == Top ? uv.y >= 1.0f - _fillAmount : uv.y <= _fillAmount;
        case FillMethod::Radial360: {
            const glm::vec2 d = uv - glm::vec2(0.5f);
            if (d.x == 0.0f && d.y == 0.0f) return true;
            // Angle of the start direction and of the point, counter-clockwise from +x.
            constexpr float kTau = 6.28318530718f;
            const float starts[4] = {-kTau / 4, 0.0f, kTau / 4, kTau / 2};
            const float start = starts[std::clamp(fillOrigin, 0, 3)];
            float swept = std::atan2(d.y, d.x) - start;
            if (fillClockwise) swept = -swept;
            swept = std::fmod(swept, kTau);
            if (swept < 0.0f) swept += kTau;
            return swept <= _fillAmount * kTau;
        }
    }
    return true;
}

}  // namespace engine
