#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace engine {

namespace {

float Progress(Ticks since, Ticks length) {
    return std::clamp(static_cast<float>(since) / static_cast<float>(length), 0.0f, 1.0f);
}

float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

// Ease-out with a small overshoot past the end, settling on it.
float EaseOutBack(float t) {
    constexpr float c = 1.7f;
    const float u = t - 1.0f;
    return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}

}  // namespace

bool Selectable::IsInteractable() const {
    return interactable && enabled && gameObject().ActiveInHierarchy() && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::SetHeld(bool held, Ticks now) {
    if (held == _held) return;
    // The new motion starts from wherever the last one had got to.
    _scaleAtChange = PressScale(now);
    _held = held;
    _changedAt = now;
}

float Selectable::PressScale(Ticks now) const {
    const Ticks since = now - _changedAt;
    if (_held) return _scaleAtChange + (kPressedScale - _scaleAtChange) * EaseOut(Progress(since, kDipTicks));
    if (since >= kReleaseTicks) return 1.0f;
    return _scaleAtChange + (1.0f - _scaleAtChange) * EaseOutBack(Progress(since, kReleaseTicks));
}

}  // namespace engine
