#include "game/config/ConfigResources.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Orlem {
namespace {
ConfigResources::Loader& OverrideSlot() {
    static ConfigResources::Loader loader;
    return loader;
}

std::optional<std::string> ReadContentFile(std::string_view path) {
    const std::filesystem::path file =
        std::filesystem::path(FACADIA_GAME_CONTENT_ROOT) / (std::string(path) + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

std::optional<std::string> ConfigResources::LoadText(std::string_view path) {
    if (OverrideSlot()) return OverrideSlot()(path);
    return ReadContentFile(path);
}

void ConfigResources::Override(Loader loader) { OverrideSlot() = std::move(loader); }

}  // namespace Orlem
