/*
 * Turns a level number into a resource path and the path into a checked level. Both Find overloads
 * share one route, AssetPath, then the text source, then LevelAsset::Parse; the shorter one
 * supplies the engine's resources as the source. Numbers goes the other way, listing a folder and
 * reading each asset name back through NumberOf. Folder serves both directions, so they look in
 * the same place.
 */
#include "game/puzzle/LevelLookup.h"

#include "game/puzzle/LevelAsset.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace FacadiaEditor::Scripts {

// The challenging flag is decided first, so levelGroup has no effect on a challenging level.
std::string_view LevelLookup::Folder(bool challenging, int levelGroup) {
    if (challenging) return kChallengingFolder;
    return levelGroup == 0 ? kGroup0Folder : kOtherGroupFolder;
}

// -7 becomes "-0007". The value is widened before it is negated because the lowest int has no
// positive counterpart in int.
std::string LevelLookup::AssetName(int number) {
    // The sign goes before the padding, as a "0000" number format writes it.
    if (number < 0) return fmt::format("-{:04}", -static_cast<long long>(number));
    return fmt::format("{:04}", number);
}

std::string LevelLookup::AssetPath(int number, bool challenging, int levelGroup) {
    std::string path(Folder(challenging, levelGroup));
    path += AssetName(number);
    return path;
}

// Padding is not required: "0007" and "7" both give 7.
std::optional<int> LevelLookup::NumberOf(std::string_view assetName) {
    if (assetName.empty()) return std::nullopt;
    // This loop also refuses a minus sign, which from_chars would accept, so "-0007" gives
    // nothing.
    for (char c : assetName)
        if (c < '0' || c > '9') return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(assetName.data(), assetName.data() + assetName.size(), value);
    // Digits alone are not enough: a number too large for int fails here instead of being cut
    // short.
    if (ec != std::errc{} || end != assetName.data() + assetName.size()) return std::nullopt;
    return value;
}

LevelLookup::Result LevelLookup::Find(int number, bool challenging, int levelGroup, const TextSource& source) {
    Result result;
    result.path = AssetPath(number, challenging, levelGroup);
    // An empty source counts as a missing asset; calling an empty std::function would throw.
    std::optional<std::string> text = source ? source(result.path) : std::nullopt;
    if (!text) {
        engine::Log::Info("no level asset at {}", result.path);
        return result;
    }
    // Parse logs its own error for an unusable file, so the result only has to carry the empty
    // level.
    result.level = LevelAsset::Parse(*text, result.path);
    return result;
}

}  // namespace FacadiaEditor::Scripts

namespace FacadiaEditor::Scripts {

LevelLookup::Result LevelLookup::Find(int number, bool challenging, int levelGroup) {
    static const TextSource resources = ResourceText();
    return Find(number, challenging, levelGroup, resources);
}

std::vector<int> LevelLookup::Numbers(bool challenging, int levelGroup) {
    const std::string_view folder = Folder(challenging, levelGroup);
    std::vector<int> numbers;
    for (const auto& named : engine::Resources::LoadAllNamed<engine::TextAsset>(folder)) {
        if (const std::optional<int> number = NumberOf(named.name)) numbers.push_back(*number);
        else engine::Log::Error("{}{}: the asset name is not a level number; it is left out", folder, named.name);
    }
    if (numbers.empty()) engine::Log::Error("{}: no level assets", folder);
    // Sorting orders the list but removes nothing: assets named "7" and "0007" would both stay, as
    // 7 twice.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

LevelLookup::TextSource LevelLookup::ResourceText() {
    return [](const std::string& path) -> std::optional<std::string> {
        // Asking first keeps an absent asset away from Load, so running past the last level logs
        // no loader error.
        if (!engine::Resources::Exists<engine::TextAsset>(path)) return std::nullopt;
        const std::shared_ptr<const engine::TextAsset> asset = engine::Resources::Load<engine::TextAsset>(path);
        if (!asset) return std::nullopt;  // the loader has logged why
        return asset->Text();
    };
}

}  // namespace FacadiaEditor::Scripts
