#pragma once
// A value of some object that a tween can drive through a getter and a setter, for objects the
// tween engine does not know (images, materials, audio sources...).
//
// The owner is any `Tracked` object; the tween holds it weakly and dies with it. The functions
// are plain pointers (a captureless lambda converts to one), so starting such a tween allocates
// nothing. A class that wants to be tweened publishes its properties once, for example
//   inline constexpr engine::Property<glm::vec4> kImageColor{
//       [](engine::Tracked& o) { return static_cast<Image&>(o).color; },
//       [](engine::Tracked& o, glm::vec4 c) { static_cast<Image&>(o).color = c; }};
// and game code writes `Tween::Color(image, kImageColor, target, 0.3f)`.

#include "engine/core/Ref.h"

namespace engine {

template <class T>
struct Property {
    T (*get)(Tracked& owner) = nullptr;
    void (*set)(Tracked& owner, T value) = nullptr;

    /// Both functions are set.
    constexpr bool Valid() const { return get != nullptr && set != nullptr; }
};

}  // namespace engine
