// Every asset the game loads by name resolves in one of the two content roots. The names come
// from the content (the shop catalogue, the levels' block codes and roofs, the cross videos) and
// from the fixed names the game's code loads.

#include "GeneratedAssets.h"
#include "support/TempDir.h"

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/VideoClip.h"
#include "engine/scene/GameObject.h"

#include <gmock/gmock.h>

#include <set>

namespace facadia::test {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

// The level folders of the game, under a content root.
constexpr const char* kLevelFolders[] = {"Levels_0", "Levels_1", "ChallengingLevels_0"};

// Pictures, clips and icons that the game's code names directly.
constexpr const char* kFixedPictures[] = {
    "Images/SpongeImage/Unavailable",         "Images/Sponge_Menu_Image/Item_Available",
    "Images/Sponge_Menu_Image/Item_Unavailable", "Images/Sponge_Menu_Image/Item_Selected", "app_icon"};
constexpr const char* kClips[] = {"sideComplete", "button",     "wofArrow",     "wofAppear",  "wofSelected",
                                  "win",          "transition", "gemCollected", "spongeMove", "levelStart"};

// Prefab paths the levels under `contentRoot` name: obstacle models by block code, and roofs.
std::set<std::string> LevelPrefabPaths(const fs::path& contentRoot) {
    std::set<std::string> paths;
    for (const char* folder : kLevelFolders) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(contentRoot / folder, ec)) {
            if (entry.path().extension() != ".json") continue;
            engine::Json level;
            if (!engine::ParseJson(ReadText(entry.path()), level) || !level.is_object()) {
                ADD_FAILURE() << entry.path() << " is not a level";
                continue;
            }
            if (level.contains("roof") && level["roof"].is_string() && !level["roof"].get<std::string>().empty())
                paths.insert(level["roof"].get<std::string>());
            if (!level.contains("sides")) continue;
            for (const auto& side : level["sides"])
                for (const auto& col : side.value("data", engine::Json::array()))
                    for (const auto& code : col.value("rows", engine::Json::array()))
                        if (code.is_string() && code.get<std::string>().find("block") != std::string::npos)
                            paths.insert("Prefab/Blocks/" + code.get<std::string>() + "/" + code.get<std::string>());
        }
    }
    return paths;
}

template <class T>
std::vector<std::string> Missing(const std::set<std::string>& paths) {
    std::vector<std::string> missing;
    engine::LogCapture quiet;  // the loader logs each miss; the list below names them
    for (const std::string& p : paths)
        if (!engine::Resources::Load<T>(p)) missing.push_back(p);
    return missing;
}

TEST(AssetCatalogueTest, CatalogueHasBothKindsOfSponge) {
    const Config::ShopData shop = CatalogueShop();
    EXPECT_FALSE(shop.GetBuyableSpongeList().empty()) << FACADIA_ASSET_CATALOGUE;
    EXPECT_FALSE(shop.GetRewardSpongeList().empty()) << FACADIA_ASSET_CATALOGUE;
}

class AssetCompletenessTest : public GeneratedAssetsTest {};

TEST_F(AssetCompletenessTest, EverySpongeHasItsSkinAndPicture) {
    std::set<std::string> skins, pictures;
    for (const Config::SpongeData& s : CatalogueShop().spongeData) {
        skins.insert("Sponges/" + s.id + "/" + s.id);
        pictures.insert("Images/SpongeImage/Sponge_" + s.id + "_Image");
    }
    ASSERT_FALSE(skins.empty());
    EXPECT_THAT(Missing<engine::GameObject>(skins), IsEmpty());
    EXPECT_THAT(Missing<engine::Sprite>(pictures), IsEmpty());
}

TEST_F(AssetCompletenessTest, FixedPicturesAndClipsResolve) {
    EXPECT_THAT(Missing<engine::Sprite>({std::begin(kFixedPictures), std::end(kFixedPictures)}), IsEmpty());
    std::set<std::string> clips;
    for (const char* c : kClips) clips.insert(std::string("Sounds/") + c);
    EXPECT_THAT(Missing<engine::AudioClip>(clips), IsEmpty());
}

TEST_F(AssetCompletenessTest, EveryBlockCodeAndRoofOfTheLevelsResolves) {
    EXPECT_THAT(Missing<engine::GameObject>(LevelPrefabPaths(ContentDir() / "Resources")), IsEmpty());
}

TEST_F(AssetCompletenessTest, EveryCrossVideoIsWhereTheServerServesIt) {
    const std::vector<std::string> urls = CatalogueVideoUrls();
    ASSERT_FALSE(urls.empty()) << FACADIA_ASSET_CATALOGUE << " lists no cross videos";
    engine::Resources::SetRoots({GeneratedDir() / "www"});
    std::set<std::string> paths;
    for (const std::string& url : urls) {
        // The path part of the URL, without its extension, is the clip's path under the server root.
        const std::size_t host = url.find("//");
        const std::size_t path = url.find('/', host == std::string::npos ? 0 : host + 2);
        ASSERT_NE(path, std::string::npos) << url;
        std::string p = url.substr(path + 1);
        ASSERT_TRUE(p.size() > 4 && p.substr(p.size() - 4) == ".mp4") << url;
        paths.insert(p.substr(0, p.size() - 4));
    }
    EXPECT_THAT(Missing<engine::VideoClip>(paths), IsEmpty());
}

// The check itself: a level naming a model nobody made is reported by its path.
TEST_F(AssetCompletenessTest, AMissingBlockModelIsReportedByPath) {
    TempDir content;
    fs::create_directories(content / "Levels_0");
    WriteFile(content / "Levels_0/0001.json",
              R"({"roof":"Prefab/Roofs/tower","sides":[{"data":[{"rows":["wall","blockVase","gem"]}]}]})");
    const std::set<std::string> named = LevelPrefabPaths(content.Path());
    EXPECT_EQ(named, (std::set<std::string>{"Prefab/Blocks/blockVase/blockVase", "Prefab/Roofs/tower"}));
    engine::Resources::SetRoots({content.Path()});
    EXPECT_THAT(Missing<engine::GameObject>(named),
                ::testing::ElementsAre("Prefab/Blocks/blockVase/blockVase", "Prefab/Roofs/tower"));
}

}  // namespace
}  // namespace facadia::test
