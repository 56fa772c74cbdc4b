// Feeds arbitrary bytes to the level parser the game loads level files with. Beyond not
// crashing, it checks that a level read without error writes text that reads back to the same
// text, and that the checks accept or refuse a level the same way after that round trip. Every
// wall read, ragged or not, is made into the wall rules and played a little, whose counts must
// stay true.

#include "game/puzzle/CellCode.h"
#include "game/puzzle/LevelAsset.h"
#include "game/puzzle/Wall.h"

#include "engine/json/JsonUtility.h"
#include "engine/log/Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace FacadiaEditor::Scripts;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetLevel(engine::LogLevel::Off);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    // The game's path: one logged line and nothing, or a level play can use.
    if (const std::optional<FacadiaLevel> level = LevelAsset::Parse(text, "fuzz")) {
        for (const LevelSide& side : level->sides)
            for (int x = 0; x < side.Columns(); ++x)
                for (const std::string& code : side[x]) (void)CellCode::Classify(code);
    }

    std::string error;
    const std::optional<FacadiaLevel> level = LevelAsset::Read(text, &error);
    if (!level) return 0;
    for (const LevelSide& side : level->sides) {
        Building::Wall wall = Building::Wall::FromSide(side);
        if (wall.Cells() == 0 || !wall.Contains(wall.Start().x, wall.Start().y)) continue;
        glm::ivec2 at = wall.Start();
        for (std::size_t i = 0; i < 16; ++i) at = wall.Play(at, static_cast<Building::Dir>((size + i * 7) % 4));
        if (wall.PaintedCount() > wall.PaintableCount() || wall.Done() != (wall.UnpaintedCount() == 0)) {
            std::fprintf(stderr, "the wall's paint counts went wrong:\n%s\n", wall.Draw().c_str());
            std::abort();
        }
    }
    const std::string written = engine::ToJson(*level);
    const std::optional<FacadiaLevel> again = LevelAsset::Read(written, &error);
    if (!again || engine::ToJson(*again) != written) {
        std::fprintf(stderr, "round trip changed the level:\n%s\n", written.c_str());
        std::abort();
    }
    if (LevelAsset::Check(*level).size() != LevelAsset::Check(*again).size()) {
        std::fprintf(stderr, "the checks judged the round trip differently:\n%s\n", written.c_str());
        std::abort();
    }
    return 0;
}
