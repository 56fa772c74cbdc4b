// The maker's own behaviour: what it accepts from a catalogue, and that a run is repeatable and
// cleans up after a changed catalogue.

#include "AssetMaker.h"
#include "Catalogue.h"
#include "Output.h"
#include "Skins.h"

#include "support/TempDir.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <set>

namespace facadia::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

TEST(AssetCatalogueReadTest, ReadsSpongesAndDistinctVideosInOrder) {
    // The text opens with a UTF-8 byte order mark, which the reader must skip. It stands in a
    // literal of its own because escapes are not processed inside a raw string.
    const assets::Catalogue c = assets::Catalogue::Read(
        "\xEF\xBB\xBF"
        R"({"shop":{"spongeData":[{"id":"Lemon","isReward":false},{"id":"Crown_2","isReward":true}]},
            "data":{"advertises":[
              {"crossVideos":[{"name":"A","url":"http://127.0.0.1:8642/cross/a.mp4"}]},
              {"crossVideos":[{"name":"A","url":"http://127.0.0.1:8642/cross/a.mp4"},
                              {"name":"B","url":"https://cdn.example/v/b.mp4?t=1"}]}]}})",
        "fixture");
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(c.errors.empty()) << c.errors.front();
    ASSERT_EQ(c.sponges.size(), 2u);
    EXPECT_EQ(c.sponges[0].id, "Lemon");
    EXPECT_FALSE(c.sponges[0].isReward);
    EXPECT_TRUE(c.sponges[1].isReward);
    // Three entries name two different videos: the repeated one is kept once, at its first place.
    // The server path then drops the host, the port and the query.
    ASSERT_EQ(c.crossVideos.size(), 2u);
    EXPECT_EQ(c.crossVideos[0].serverPath, "cross/a.mp4");
    EXPECT_EQ(c.crossVideos[1].serverPath, "v/b.mp4");
}

TEST(AssetCatalogueReadTest, BadEntriesAreReportedAndLeftOut) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each text is wrong in one respect, so that exactly one error is expected. The video cases
    // carry an empty sponge list, which is not an error in itself. Ids and video paths turn into
    // file names, hence the cases that try to climb out with "..".
    const Case cases[] = {
        {R"([1,2])", "not a JSON object"},
        {R"({"shop":{}})", "no shop.spongeData"},
        {R"({"shop":{"spongeData":[{"isReward":true}]}})", "has no string id"},
        {R"({"shop":{"spongeData":[{"id":"../etc"}]}})", "cannot name a resource"},
        {R"({"shop":{"spongeData":[{"id":"a"},{"id":"a"}]}})", "repeats id 'a'"},
        {R"({"shop":{"spongeData":[]},"data":{"advertises":[{"crossVideos":[{"url":"http://h/../x.mp4"}]}]}})",
         "not a plain name"},
        {R"({"shop":{"spongeData":[]},"data":{"advertises":[{"crossVideos":[{"url":"file:///x.mp4"}]}]}})",
         "not an http(s) URL"},
        {R"({"shop":{"spongeData":[]},"data":{"advertises":[{"crossVideos":[{"url":"http://h/x.mov"}]}]}})",
         "not an .mp4 file"},
    };
    for (const Case& k : cases) {
        const assets::Catalogue c = assets::Catalogue::Read(k.json, "fixture");
        ASSERT_EQ(c.errors.size(), 1u) << k.json;
        EXPECT_THAT(c.errors[0], HasSubstr(k.error)) << k.json;
        // One sponge may remain, since a repeated id leaves its first entry valid.
        EXPECT_LE(c.sponges.size(), 1u) << k.json;
        EXPECT_TRUE(c.crossVideos.empty()) << k.json;
    }
}

TEST(AssetSkinLookTest, IdsNamingALookWearItAndTheRestShareOutTheOthers) {
    std::vector<assets::SpongeEntry> sponges = {{"first", false}, {"mint", false}, {"crown", true}, {"mint", true}};
    // Nine more bring the list to 13 sponges, 11 of them buyable and 2 rewards.
    for (int i = 0; i < 9; ++i) sponges.push_back({"extra" + std::to_string(i), false});
    const std::vector<assets::Skin> skins = assets::MakeSkins(sponges);
    ASSERT_EQ(skins.size(), sponges.size());
    EXPECT_EQ(skins[1].look, "mint");
    EXPECT_EQ(skins[2].look, "crown");
    EXPECT_NE(skins[3].look, "mint") << "a reward id gets a reward look";
    EXPECT_EQ(skins[0].look, "classic") << "the first look nobody named";
    // Eleven buyable ids for nine looks: two looks come round again, in other colours.
    std::set<std::string> prefabs;
    for (const assets::Skin& s : skins) {
        assets::Skin unnamed = s;
        // The id is emptied before the prefab is written, so that two skins cannot pass as
        // different by name alone; what still differs has to come from the look and its colours.
        unnamed.id.clear();
        prefabs.insert(assets::SkinPrefabJson(unnamed));
    }
    EXPECT_EQ(prefabs.size(), skins.size());
}

// Maps each file's path relative to the root to its content, so two output trees in different
// places compare equal when their files match byte for byte. Empty folders are not seen.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = ReadFile(e.path());
    return files;
}

TEST(AssetMakerRunTest, RunsRepeatablyAndRemovesWhatADroppedSpongeLeftBehind) {
    TempDir dir;
    const fs::path catalogue = dir / "GlobalConfig.json";
    WriteFile(catalogue, R"({"shop":{"spongeData":[{"id":"Lemon"},{"id":"Crown","isReward":true}]}})");
    assets::MakerOptions options;
    options.out = dir / "first";
    options.catalogueFile = catalogue.string();
    // Videos are left out so that this test needs no encoder.
    options.videos = false;
    const assets::MakerResult first = assets::MakeAssets(options);
    EXPECT_TRUE(first.errors.empty());
    EXPECT_EQ(first.skins, 2);
    // Only the output folder changes between the two runs, so the comparison also fails if a file
    // contains its own location or the time it was made.
    options.out = dir / "second";
    assets::MakeAssets(options);
    EXPECT_EQ(Snapshot(dir / "first"), Snapshot(dir / "second"));

    WriteFile(catalogue, R"({"shop":{"spongeData":[{"id":"Lemon"}]}})");
    const fs::path kept = dir / "second/Resources/Sponges/Lemon/Lemon.prefab.json";
    const fs::path dropped = dir / "second/Resources/Sponges/Crown/Crown.prefab.json";
    // A foreign file sits in the same Resources tree as the generated ones, to show that the
    // cleanup takes away the maker's own files and not whatever the catalogue fails to name.
    fs::create_directories(dir / "second/Resources/Mine");
    WriteFile(dir / "second/Resources/Mine/note.txt", "not the maker's");
    // Without this check the later one for absence would also pass if the prefab had never been
    // written.
    ASSERT_TRUE(fs::exists(dropped));
    // The second run goes over the existing output with Crown gone from the catalogue: its prefab,
    // its folder and its picture must go, while Lemon stays.
    assets::MakeAssets(options);
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_FALSE(fs::exists(dropped.parent_path()));
    EXPECT_FALSE(fs::exists(dir / "second/Resources/Images/SpongeImage/Sponge_Crown_Image.png"));
    EXPECT_TRUE(fs::exists(dir / "second/Resources/Mine/note.txt"));
}

TEST(AssetMakerRunTest, AMissingEncoderIsAnErrorAndTheRestIsStillMade) {
    TempDir dir;
    WriteFile(dir / "GlobalConfig.json",
              R"({"shop":{"spongeData":[{"id":"Lemon"}]},
                  "data":{"advertises":[{"crossVideos":[{"url":"http://127.0.0.1:8642/cross/a.mp4"}]}]}})");
    assets::MakerOptions options;
    options.out = dir / "out";
    options.catalogueFile = (dir / "GlobalConfig.json").string();
    // The path points into the empty temporary folder, so encoding fails even on a machine that
    // has ffmpeg installed.
    options.video.ffmpeg = (dir / "no-such-ffmpeg").string();
    const assets::MakerResult r = assets::MakeAssets(options);
    // The failure is returned as one error naming the video's URL, and no file is left in its
    // place. The prefab and the contact sheet checked below show that the run went on regardless.
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_THAT(r.errors[0], HasSubstr("http://127.0.0.1:8642/cross/a.mp4"));
    EXPECT_EQ(r.videos, 0);
    EXPECT_FALSE(fs::exists(dir / "out/www/cross/a.mp4"));
    EXPECT_TRUE(fs::exists(dir / "out/Resources/Sponges/Lemon/Lemon.prefab.json"));
    EXPECT_TRUE(fs::exists(dir / "out/contact-sheet.png"));
}

}  // namespace
}  // namespace facadia::test
