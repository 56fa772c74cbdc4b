#pragma once
// A world with its UI systems and one screen-sized canvas, and a quick way to add widgets.

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace facadia::test {

class UiFixture : public ::testing::Test {
protected:
    explicit UiFixture(int screenWidth = 1080, int screenHeight = 1920) {
        engine::Screen::SetSize(screenWidth, screenHeight);
        world = MakeWorld();
        events = &engine::EventSystem::Install(*world);
        canvasObject = &world->GetScene().CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<engine::Canvas>();
        canvasObject->AddComponent<engine::CanvasScaler>();
        engine::Canvas::ForceUpdateCanvases();
    }
    ~UiFixture() override {
        world.reset();
        engine::Screen::SetSize(1080, 1920);
    }

    /// A widget under `parent` (the canvas when null): anchored at the parent's centre, pivot in
    /// its middle, `size` canvas units, `position` from the parent's centre.
    engine::RectTransform& Widget(const char* name, glm::vec2 size, glm::vec2 position = {0, 0},
                                  engine::GameObject* parent = nullptr) {
        engine::GameObject& o = world->GetScene().CreateObject(name, &(parent ? *parent : *canvasObject).transform());
        auto& rect = o.AddComponent<engine::RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }
    /// The same with an image that catches the pointer.
    engine::Image& ImageWidget(const char* name, glm::vec2 size, glm::vec2 position = {0, 0},
                               engine::GameObject* parent = nullptr) {
        return Widget(name, size, position, parent).gameObject().AddComponent<engine::Image>();
    }

    std::unique_ptr<engine::World> world;
    engine::EventSystem* events = nullptr;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

/// Compares vectors to a hundredth of a unit.
inline void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

}  // namespace facadia::test
