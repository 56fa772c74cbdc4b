#pragma once
// The whole game, its tuning fetch over and the main view up, for the meta-game's screens: the
// wheel on the win panel, the shop, the challenging menu, the map and the rate prompt, each
// pressed by path through the real widgets.

#include "game/meta/FlowFixture.h"

#include "game/meta/Map.h"

#include "engine/prefs/Prefs.h"

#include <string>

namespace facadia::test {

class MetaFixture : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        FinishFetch();
    }

    /// Presses `widget` by its scene path, as a finger would; false when something else was on top.
    bool PressWidget(const engine::Component& widget) { return PressPath(widget.gameObject().Path()); }
    bool PressPath(const std::string& path) {
        const bool pressed = engine::TestInput::Press(*world, path);
        world->Step();
        return pressed;
    }
    /// Drags a finger over the screen through `points`, one move per frame, and lifts it there.
    void Drag(const std::vector<glm::vec2>& points) {
        auto& input = engine::InputSystem::Ensure(*world);
        input.Queue(engine::InputEvent::Pointer(engine::InputEventKind::PointerDown, points.front()));
        world->Step();
        for (std::size_t i = 1; i < points.size(); ++i) {
            input.Queue(engine::InputEvent::Pointer(engine::InputEventKind::PointerMove, points[i]));
            world->Step();
        }
        input.Queue(engine::InputEvent::Pointer(engine::InputEventKind::PointerUp, points.back()));
        world->Step();
    }

    /// The win panel of an epic building, zoomed in: the wheel, reset.
    Manager::WOFHandler& OpenWheel() {
        view->ShowWinObject(0, true);
        Run(1.1);
        return *view->wof.Get();
    }
    /// Crosses out every slot but `prize`, so that any spin with a hop ends there.
    static void LeaveOnly(Manager::WOFHandler& wheel, int prize) {
        for (int j = 0; j < 4; ++j)
            if (j != prize) wheel.rewards[static_cast<std::size_t>(j)]->Check();
    }
    /// How many analytics events are `event`.
    int Count(const std::string& event) const {
        return static_cast<int>(std::count(analytics->events.begin(), analytics->events.end(), event));
    }
    /// The saved record's text.
    static std::string SavedStats() { return engine::Prefs::GetString("stats", ""); }
};

}  // namespace facadia::test
