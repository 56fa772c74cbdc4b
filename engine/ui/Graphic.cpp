#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"

namespace engine {

void Graphic::Awake() { RectTransform::Of(gameObject()); }

RectTransform& Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

bool Graphic::IsActive() const { return enabled && gameObject().ActiveInHierarchy(); }

}  // namespace engine
