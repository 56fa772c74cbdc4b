#pragma once
// What the build's asset run made: the catalogue it followed, the files it wrote, and the roots
// the game's loader reads.

#include "engine/json/JsonUtility.h"
#include "engine/resources/Resources.h"
#include "game/config/ShopData.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace facadia::test {

/// The build's generated folder (generated content root, server folder, manifest).
inline std::filesystem::path GeneratedDir() { return FACADIA_TEST_GENERATED_DIR; }
/// The committed content folder.
inline std::filesystem::path ContentDir() { return FACADIA_TEST_CONTENT_DIR; }

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The shop catalogue of the configuration the assets were made from, read with the game's own
/// types.
inline Config::ShopData CatalogueShop() {
    engine::Json doc;
    Config::ShopData shop;
    if (engine::ParseJson(ReadText(FACADIA_ASSET_CATALOGUE), doc) && doc.is_object() && doc.contains("shop")) {
        EXPECT_TRUE(engine::ReadJsonValue(doc["shop"], shop)) << "the catalogue's shop does not read";
    }
    return shop;
}

/// The cross-video URLs of every tuning entry of that configuration.
inline std::vector<std::string> CatalogueVideoUrls() {
    std::vector<std::string> urls;
    const nlohmann::json doc = nlohmann::json::parse(ReadText(FACADIA_ASSET_CATALOGUE), nullptr, false);
    if (!doc.is_object() || !doc.contains("data") || !doc["data"].contains("advertises")) return urls;
    for (const auto& entry : doc["data"]["advertises"])
        if (entry.contains("crossVideos"))
            for (const auto& v : entry["crossVideos"]) urls.push_back(v.value("url", ""));
    return urls;
}

/// Files the last asset run wrote, relative to the generated folder.
inline std::vector<std::string> ManifestFiles() {
    std::vector<std::string> files;
    std::ifstream in(GeneratedDir() / "assets-manifest.txt");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) files.push_back(line);
    return files;
}

/// Resource path (no extension) of a manifest entry under Resources/ with the given extension,
/// or empty.
inline std::string ResourcePathOf(const std::string& file, const std::string& extension) {
    const std::string prefix = "Resources/";
    if (file.rfind(prefix, 0) != 0 || file.size() < prefix.size() + extension.size() ||
        file.compare(file.size() - extension.size(), extension.size(), extension) != 0)
        return {};
    return file.substr(prefix.size(), file.size() - prefix.size() - extension.size());
}

/// Loads through the game's default roots (committed content, then the generated root).
class GeneratedAssetsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Resources::SetRoots(engine::Resources::DefaultRoots()); }
    void TearDown() override { engine::Resources::ClearCache(); }
};

}  // namespace facadia::test
