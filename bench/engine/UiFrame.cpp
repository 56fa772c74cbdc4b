// The per-frame cost of the UI: the layout pass and a pointer raycast over a scrolling list the
// size of the level map (a few hundred widgets), which run every frame and on every pointer event.

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/TestWorld.h"

#include <benchmark/benchmark.h>

namespace {

// A screen-sized canvas with a masked list of `rows` rows, each a button with an icon and a label.
struct ListScene {
    explicit ListScene(int rows) : world(facadia::test::MakeWorld()) {
        events = &engine::EventSystem::Install(*world);
        auto& canvas = world->GetScene().CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::CanvasScaler>();
        auto& view = canvas.CreateChild("View");
        view.AddComponent<engine::RectTransform>().SetSizeDelta({1000, 1800});
        view.AddComponent<engine::Image>();
        view.AddComponent<engine::RectMask2D>();
        auto& content = view.CreateChild("Content");
        content.AddComponent<engine::RectTransform>().SetSizeDelta({1000, 100});
        auto& group = content.AddComponent<engine::VerticalLayoutGroup>();
        group.spacing = 10;
        content.AddComponent<engine::ContentSizeFitter>().verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < rows; ++i) {
            auto& row = content.CreateChild("Row");
            row.AddComponent<engine::RectTransform>().SetSizeDelta({1000, 120});
            row.AddComponent<engine::Image>();
            row.AddComponent<engine::Button>();
            auto& icon = row.CreateChild("Icon");
            icon.AddComponent<engine::RectTransform>().SetSizeDelta({100, 100});
            icon.AddComponent<engine::Image>().raycastTarget = false;
            auto& label = row.CreateChild("Label");
            label.AddComponent<engine::RectTransform>().SetSizeDelta({600, 80});
            label.AddComponent<engine::Text>().raycastTarget = false;
        }
        engine::Canvas::ForceUpdateCanvases();
    }
    std::unique_ptr<engine::World> world;
    engine::EventSystem* events = nullptr;
};

void BM_LayoutPass(benchmark::State& state) {
    ListScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) engine::UiLayout::Rebuild(scene.world->GetScene());
    state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
}
BENCHMARK(BM_LayoutPass)->Arg(25)->Arg(100)->Arg(400);

void BM_Raycast(benchmark::State& state) {
    ListScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(scene.events->Raycast({540, 960}));
    state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
}
BENCHMARK(BM_Raycast)->Arg(25)->Arg(100)->Arg(400);

}  // namespace
