#pragma once
// Easing functions: how a tween's progress (0 at its start, 1 at its end) is bent in time.
//
// Every ease maps 0 to 0 and 1 to 1. Back and elastic eases overshoot on the way (values outside
// 0..1); the others stay inside. The formulas are the classic in / out / in-out families.

namespace engine {

enum class Ease : unsigned char {
    Unset,  ///< the tween's default: out-quad for tweens, linear for sequences and punches
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

/// The eased progress for `t` in 0..1 (values outside are clamped first). Unset counts as OutQuad.
float EaseValue(Ease ease, float t);

/// The ease's name as written in code ("OutQuad"), for logs.
const char* EaseName(Ease ease);

}  // namespace engine
