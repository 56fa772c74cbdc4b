/*
 * Checks how resource paths are judged and how files below the roots become text, data structs and
 * video clips. The fixture-based tests write small files into two temporary roots, load them by
 * path without the extension, then compare the content, the handle or the log. The first root
 * outranks the second, and what was loaded or listed is kept until the roots change or the cache
 * is cleared, so a test that adds files to a folder already in use has to clear the cache itself.
 */
#include "ResourceRoots.h"

#include "engine/json/JsonFields.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourcePath.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/VideoClip.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using facadia::test::ResourceRoots;

TEST(ResourcePath, RefusesPathsThatCouldLeaveTheRoot) {
    struct Case {
        const char* path;
        bool safe;
    };
    // Spaces, dots inside a name, dashes and underscores pass. An absolute path, a `.` or `..`
    // segment, an empty segment, a trailing slash, a backslash or a drive letter fails, so "a//b"
    // is refused although a file system would read it as "a/b".
    const Case cases[] = {
        {"Levels_0/0007", true},  {"Configs/GlobalConfig", true}, {"a b/c-d_e.f", true},
        {"", false},              {"/etc/passwd", false},         {"../secret", false},
        {"a/../../b", false},     {"a/./b", false},                {"a//b", false},
        {"a/", false},            {"a\\..\\b", false},             {"C:/x", false},
        {"..", false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(engine::IsSafeResourcePath(c.path, why), c.safe) << c.path;
        if (!c.safe) {
            EXPECT_FALSE(why.empty()) << c.path;
        }
    }
    // The third argument admits the empty path, which the table shows being refused without it.
    std::string why;
    EXPECT_TRUE(engine::IsSafeResourcePath("", why, true));
}

TEST(ResourcesDefaults, FindTheSourceAndBuildTrees) {
    // This test binary lives in the build tree and has no content beside it, so the defaults are
    // the trees it was built from.
    // ctest names the source tree; __FILE__ is the fallback (a compiler cache may make it relative).
    const char* source = std::getenv("FACADIA_SOURCE_DIR");
    // Four steps up from this file: resources, engine, tests, then the source root.
    const auto sourceDir = source ? std::filesystem::path(source)
                                  : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
    const auto roots = engine::Resources::DefaultRoots();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0], sourceDir / "content/Resources");
    EXPECT_EQ(roots[1].filename(), "Resources");
    EXPECT_EQ(roots[1].parent_path().filename(), "generated");
    // The build tree is recognised by its CMake cache, two levels above `generated/Resources`, so
    // this check needs no environment variable.
    EXPECT_TRUE(std::filesystem::exists(roots[1].parent_path().parent_path() / "CMakeCache.txt")) << roots[1];
    if (const char* build = std::getenv("FACADIA_BUILD_DIR")) {
        EXPECT_EQ(roots[1], std::filesystem::path(build) / "generated/Resources");
    }
}

// Inside this namespace a bare `Resources` means the fixture, which is why the loader is spelled
// `engine::Resources` throughout.
class Resources : public ResourceRoots {};

TEST_F(Resources, LoadsFromTheFirstRootThatHasThePathAndCachesIt) {
    Write(first, "Configs/Only.txt", "first");
    Write(second, "Configs/Only.txt", "second");
    Write(second, "Configs/Generated.json", "{}");
    // Both roots hold this path and the first wins. `Configs/Generated` below exists in the second
    // alone, so the search goes on when the first has no match.
    const auto a = engine::Resources::Load<engine::TextAsset>("Configs/Only");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Text(), "first");
    EXPECT_EQ(a->name, "Only");
    // Compares handles, not text: the second load hands back the asset already in the cache.
    EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("Configs/Only"), a);
    const auto g = engine::Resources::Load<engine::TextAsset>("Configs/Generated");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Text(), "{}");

    // New roots forget the cache.
    engine::Resources::SetRoots({second});
    EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("Configs/Only")->Text(), "second");

    // A folder is listed once; a file written into it later is found once the cache is cleared.
    Write(second, "Configs/Late.txt", "late");
    engine::Resources::ClearCache();
    const auto late = engine::Resources::Load<engine::TextAsset>("Configs/Late");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->Text(), "late");
}

TEST_F(Resources, MissingOrRefusedPathsAreLoggedNulls) {
    // This file sits one level above both roots, where "../secret" would reach it if the path were
    // simply joined to a root.
    Write(Base(), "secret.txt", "outside the roots");
    Write(first, "Levels_0/0001.txt", "x");
    // In order: no such file, a folder, a climb out of the root, an absolute path, a real file
    // named with its extension, and the empty path.
    const char* paths[] = {"Levels_0/0002", "Levels_0", "../secret", "/tmp/secret", "Levels_0/0001.txt", ""};
    for (const char* path : paths) {
        engine::LogCapture log;
        EXPECT_FALSE(engine::Resources::Load<engine::TextAsset>(path)) << path;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << path;
    }
}

TEST_F(Resources, LoadAllMergesRootsInNameOrderAndSkipsWhatItCannotLoad) {
    Write(first, "Levels_0/0002.json", "first 2");
    Write(first, "Levels_0/0010.txt", "first 10");
    Write(second, "Levels_0/0002.json", "second 2");
    Write(second, "Levels_0/0001.json", "second 1");
    Write(second, "Levels_0/0003.png", "not text");
    Write(first, "Levels_0/Block.prefab.json", "{}");
    Write(first, "Levels_0/Sub/0000.json", "deeper");
    // 0001 comes from the second root, 0002 from the first because it shadows its namesake, and
    // 0010 from the first. The picture, the prefab document and the file in the subfolder are left
    // out. The trailing slash is accepted here.
    const auto all = engine::Resources::LoadAll<engine::TextAsset>("Levels_0/");
    std::vector<std::string> texts;
    for (const auto& t : all) texts.push_back(t->Text());
    EXPECT_EQ(texts, (std::vector<std::string>{"second 1", "first 2", "first 10"}));

    EXPECT_TRUE(engine::Resources::LoadAll<engine::TextAsset>("Nowhere").empty());
    engine::LogCapture log;
    // The folder exists, since this leads back to the first root, yet the path is refused and
    // logged.
    EXPECT_TRUE(engine::Resources::LoadAll<engine::TextAsset>("../content").empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

struct LevelData {
    int number = 0;
    std::vector<std::string> cells;
    // Pairs a JSON key with the member it fills, which is all the struct supplies in order to be
    // loadable.
    static constexpr auto JsonFields() {
        return engine::JsonFieldList(engine::JsonField("number", &LevelData::number),
                                     engine::JsonField("cells", &LevelData::cells));
    }
};

TEST_F(Resources, DescribedStructsLoadAsDataAssets) {
    // The text starts with a UTF-8 byte order mark, which must not upset the parser.
    Write(first, "Levels_0/0007.json", "\xEF\xBB\xBF{\"number\":7,\"cells\":[\"gem\",\"\"]}");
    // One has a string where a number belongs, the other stops in the middle of its object.
    Write(first, "Levels_0/0008.json", "{\"number\":\"eight\"}");
    Write(first, "Levels_0/0009.json", "{\"number\":9,");
    const auto level = engine::Resources::Load<LevelData>("Levels_0/0007");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->number, 7);
    EXPECT_EQ(level->cells, (std::vector<std::string>{"gem", ""}));
    for (const char* bad : {"Levels_0/0008", "Levels_0/0009"}) {
        engine::LogCapture log;
        EXPECT_FALSE(engine::Resources::Load<LevelData>(bad));
        EXPECT_TRUE(log.Contains(bad, engine::LogLevel::Error));
    }
    // The two broken files are skipped, and the good one is the same cached asset as before.
    const auto named = engine::Resources::LoadAllNamed<LevelData>("Levels_0");
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].name, "0007");
    EXPECT_EQ(named[0].asset, level);
    engine::LogCapture quiet;
    // Existence is about the file, not its content: 0008 counts although it cannot be parsed. A
    // refused path is just false here, without the error that a load would log.
    EXPECT_TRUE(engine::Resources::Exists<LevelData>("Levels_0/0008"));
    EXPECT_FALSE(engine::Resources::Exists<LevelData>("Levels_0/0010"));
    EXPECT_FALSE(engine::Resources::Exists<LevelData>("../Levels_0/0007"));
    EXPECT_TRUE(quiet.Lines().empty());
}

TEST_F(Resources, VideoClipsAreCheckedReferencesToTheirFile) {
    // The literal is split because `\x18f` would be read as one longer hex escape. The length of
    // 12 (4 size bytes and 8 letters) keeps the leading zero bytes, which would otherwise end the
    // string at once.
    Write(second, "Videos/Promo one.mp4", std::string("\0\0\0\x18" "ftypmp42", 12) + "rest");
    // The extension is not enough: one file has the wrong content, and the other is too short to
    // reach the `ftyp` mark at offset 4.
    Write(second, "Videos/Fake.mp4", "<html>not a video</html>");
    Write(second, "Videos/Short.mp4", "ab");
    const auto clip = engine::Resources::Load<engine::VideoClip>("Videos/Promo one");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->File(), second / "Videos/Promo one.mp4");
    // The space is escaped in the address, while `File()` keeps the name as it is on disk.
    EXPECT_EQ(clip->Url(), "file://" + (second / "Videos/Promo%20one.mp4").string());
    EXPECT_FALSE(engine::Resources::Load<engine::VideoClip>("Videos/Fake"));
    EXPECT_FALSE(engine::Resources::Load<engine::VideoClip>("Videos/Short"));
}

}  // namespace
