#pragma once
// Clips everything below it to its rectangle: what lies outside is neither drawn nor hit by the
// pointer (a scroll view's viewport, so that scrolled-away buttons cannot be pressed).

#include "engine/scene/Component.h"

namespace engine {

class RectMask2D final : public ComponentOf<RectMask2D> {};

}  // namespace engine
