#pragma once
// The document of a panel: a prefab under the resources, copied into the scene where the panel
// lives. The panel's code then finds its widgets by path with engine::WidgetFinder.

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <string_view>

namespace Manager {

class PanelDocument {
public:
    /// A copy of `document` under `parent`; an empty object named after the document when it
    /// cannot be loaded (one error line naming it).
    static engine::GameObject& Instantiate(std::string_view document, engine::Transform& parent);
};

}  // namespace Manager
