#pragma once
// The back key's panel order. A panel that the back key closes while the main screen is up
// (the map, the challenging menu, the shop's popup, the rate prompt) registers itself by putting
// this mark on its object with what closing it does; the back key closes the open panel drawn
// on top first, and asks to quit only when none is open.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <functional>

namespace Manager {

class BackKeyPanel final : public engine::ComponentOf<BackKeyPanel> {
public:
    /// What the back key does to close the panel, given the marked object (so that the mark of a
    /// copied panel closes the copy).
    std::function<void(engine::GameObject&)> close;
    /// Whether the panel is open (null: its object is active).
    std::function<bool(const engine::GameObject&)> isOpen;

    /// Marks `panel` as closed by the back key with `close`, open while `isOpen` says so.
    static BackKeyPanel& Register(engine::GameObject& panel, std::function<void(engine::GameObject&)> close,
                                  std::function<bool(const engine::GameObject&)> isOpen = nullptr);
    /// Closes the open marked panel drawn on top; false when none is open.
    static bool CloseTopmost(const engine::Scene& scene);
};

}  // namespace Manager
