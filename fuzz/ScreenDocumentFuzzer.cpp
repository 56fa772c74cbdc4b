// Feeds arbitrary bytes as a screen document: read as a prefab, put under the game's own canvas in
// a running world, laid out and gathered for drawing over two frames, then destroyed. A document
// that is refused must leave the canvas as it was; one that is taken must lay out and draw without
// a crash, a hang or undefined behaviour.

#include "FuzzCheck.h"

#include "engine/draw/RenderList.h"
#include "engine/log/Log.h"
#include "engine/resources/PrefabReader.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/UiLayout.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using facadia::fuzz::Broken;

namespace {

std::unique_ptr<engine::GameObject> g_canvasTemplate;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    std::ifstream in(FACADIA_FUZZ_SOURCE_DIR "/content/Resources/UI/Canvas.prefab.json");
    const std::string canvas{std::istreambuf_iterator<char>(in), {}};
    std::string error;
    g_canvasTemplate = engine::ReadPrefab(canvas, "Canvas", error, "UI/Canvas");
    if (!g_canvasTemplate) Broken("the game's canvas document does not read");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::string error;
    std::unique_ptr<engine::GameObject> document = engine::ReadPrefab(text, "Fuzz", error, "UI/Fuzz");
    if (!document) {
        if (error.empty()) Broken("a refused document gives no reason");
        return 0;
    }
    engine::World world(std::make_unique<engine::FixedStepClock>(engine::FixedStepClock::kPlayStep));
    engine::LayoutSystem::Ensure(world);
    engine::Scene& scene = world.GetScene();
    engine::GameObject& canvas = scene.Instantiate(*g_canvasTemplate, nullptr);
    engine::GameObject& screen = scene.Instantiate(*document, &canvas.transform());
    engine::RenderList list;
    for (int frame = 0; frame < 2; ++frame) {
        world.Step();
        list.Collect(scene, {1080.0f, 1920.0f});
    }
    engine::Destroy(screen);
    world.Step();
    return 0;
}
