/*
 * Combines the canvas groups from an object up to its root into one answer for that object.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

namespace engine {

float CanvasGroup::AlphaOf(const GameObject& object) {
    float alpha = 1.0f;
    // Each alpha is clamped before it is multiplied in, so 0.5 here and 2.0 above give 0.5.
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        if (const auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled)
            alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    // One blocking group is enough; a nearer interactable group cannot lift it.
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        if (const auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled && !g->interactable)
            return false;
    return true;
}

}  // namespace engine
