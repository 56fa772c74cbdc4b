/*
 * Makes sure a graphic has a rectangle and works out its state and colour from the objects above
 * it.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Graphic::Awake() { RectTransform::Of(gameObject()); }

RectTransform& Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

bool Graphic::IsActive() const { return enabled && gameObject().ActiveInHierarchy(); }

}  // namespace engine

namespace engine {

// Changes a copy, so `color` keeps its own alpha.
glm::vec4 Graphic::DrawnColor() const {
    glm::vec4 c = color;
    c.a *= CanvasGroup::AlphaOf(gameObject());
    return c;
}

}  // namespace engine
