/*
 * Serves resource texts from one shared, replaceable loader, or from the packaged assets while
 * none is set.
 */
#include "game/config/ConfigResources.h"

#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

namespace Orlem {
namespace {
// Constructed on first use, so even static initialisers may call Override.
ConfigResources::Loader& OverrideSlot() {
    static ConfigResources::Loader loader;
    return loader;
}
}  // namespace

std::optional<std::string> ConfigResources::LoadText(std::string_view path) {
    // A set loader's empty answer is final; packaged assets aren't tried.
    if (OverrideSlot()) return OverrideSlot()(path);
    auto asset = engine::Resources::Load<engine::TextAsset>(path);
    if (!asset) return std::nullopt;
    return asset->Text();
}

void ConfigResources::Override(Loader loader) { OverrideSlot() = std::move(loader); }

}  // namespace Orlem
