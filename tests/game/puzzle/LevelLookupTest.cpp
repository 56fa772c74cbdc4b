/*
 * Checks how a level number, kind and group become an asset path, how the text behind that path
 * becomes a level, and what a missing or broken asset gives. Lookups read from an in-memory map
 * passed in as the source or, with no source argument, through engine::Resources. The Resources
 * roots are set by static calls and outlive a test, so the test that points them at a temporary
 * folder puts the defaults back before it ends.
 */
#include "game/puzzle/LevelLookup.h"

#include "game/puzzle/LevelAsset.h"

#include "engine/json/JsonUtility.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

using namespace FacadiaEditor::Scripts;

namespace {

// SetSides has to run between the dimensions and the loop, which can only place a sponge on sides
// that already exist.
FacadiaLevel SmallLevel() {
    FacadiaLevel level;
    level.width = level.depth = level.height = 2;
    level.SetSides();
    for (LevelSide& side : level.sides) side.spongePosition = {0, 0};
    return level;
}

// The returned source owns its map, but `asked` is only borrowed and must outlive it. A path is
// noted before the search, so misses are recorded too.
LevelLookup::TextSource MapSource(std::map<std::string, std::string> assets, std::vector<std::string>* asked = nullptr) {
    return [assets = std::move(assets), asked](const std::string& path) -> std::optional<std::string> {
        if (asked) asked->push_back(path);
        auto it = assets.find(path);
        if (it == assets.end()) return std::nullopt;
        return it->second;
    };
}

}  // namespace

TEST(LevelLookup, FolderComesFromKindAndLevelGroup) {
    EXPECT_EQ(LevelLookup::AssetPath(7, false, 0), "Levels_0/0007");
    // Group 3 and group 1 share a folder, while challenging levels stay in theirs even for group
    // 5.
    EXPECT_EQ(LevelLookup::AssetPath(7, false, 3), "Levels_1/0007");
    EXPECT_EQ(LevelLookup::AssetPath(7, false, 1), "Levels_1/0007");
    EXPECT_EQ(LevelLookup::AssetPath(7, true, 0), "ChallengingLevels_0/0007");
    EXPECT_EQ(LevelLookup::AssetPath(7, true, 5), "ChallengingLevels_0/0007");
}

TEST(LevelLookup, NumbersArePaddedToFourDigitsAndReadBack) {
    // Four digits is a minimum, not a limit: 12345 keeps all five, and the minus sign of -7 comes
    // on top of the padding.
    const std::pair<int, const char*> names[] = {{7, "0007"},   {123, "0123"}, {12345, "12345"},
                                                {0, "0000"},   {1, "0001"},   {-7, "-0007"}};
    for (const auto& [number, name] : names) EXPECT_EQ(LevelLookup::AssetName(number), name) << number;
    EXPECT_EQ(LevelLookup::NumberOf("0007"), 7);
    EXPECT_EQ(LevelLookup::NumberOf("12345"), 12345);
    // Reading back is stricter than writing: a sign is refused although AssetName can produce one,
    // and the last entry does not fit a 32-bit int.
    for (const char* bad : {"", "12a", "-3", " 7", "0x10", "99999999999"})
        EXPECT_FALSE(LevelLookup::NumberOf(bad)) << '"' << bad << '"';
}

TEST(LevelLookup, MissingOrBrokenAssetMeansComingSoon) {
    std::vector<std::string> asked;
    const auto source = MapSource({{"Levels_0/0001", engine::ToJson(SmallLevel())}, {"Levels_0/0002", "{oops"}}, &asked);
    engine::LogCapture log;

    const LevelLookup::Result first = LevelLookup::Find(1, false, 0, source);
    ASSERT_FALSE(first.ComingSoon());
    EXPECT_EQ(first.level->sides.size(), 4u);

    const LevelLookup::Result broken = LevelLookup::Find(2, false, 0, source);
    EXPECT_TRUE(broken.ComingSoon());
    EXPECT_TRUE(log.Contains("Levels_0/0002: not valid JSON", engine::LogLevel::Error));

    const LevelLookup::Result pastTheEnd = LevelLookup::Find(3, false, 0, source);
    EXPECT_TRUE(pastTheEnd.ComingSoon());
    // The path is filled in even when there is no level.
    EXPECT_EQ(pastTheEnd.path, "Levels_0/0003");
    // Each lookup asks once, for its own path, with no retry after a failure.
    EXPECT_EQ(asked, (std::vector<std::string>{"Levels_0/0001", "Levels_0/0002", "Levels_0/0003"}));
    // Calling an empty std::function would throw, so a null source has to be caught before use.
    EXPECT_TRUE(LevelLookup::Find(1, false, 0, nullptr).ComingSoon());
}

TEST(LevelLookup, EveryShippedLevelLoadsThroughTheGamesResources) {
    engine::Resources::SetRoots(engine::Resources::DefaultRoots());
    struct Set {
        bool challenging;
        int group;
        int atLeast;
    } sets[] = {{false, 0, 300}, {false, 1, 300}, {true, 0, 20}};
    engine::LogCapture log;
    for (const Set& set : sets) {
        // Stops at the first number that gives no level, so `number - 1` counts an unbroken run
        // from 1; a gap at 120 would give 119.
        int number = 1;
        while (!LevelLookup::Find(number, set.challenging, set.group).ComingSoon()) ++number;
        EXPECT_GE(number - 1, set.atLeast) << LevelLookup::Folder(set.challenging, set.group);
    }
    // Each loop above ends on a failed lookup, so this also requires that running past the last
    // level logs no error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST(LevelLookup, FolderListingSkipsNamesThatAreNoNumbersAndReportsEmptyFolders) {
    // The process id keeps simultaneous runs apart, and the removal clears what an earlier run
    // with the same id may have left.
    const auto base = std::filesystem::temp_directory_path() / ("facadia-lookup-" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    for (const char* name : {"0002", "0001", "0010", "notes"}) {
        std::filesystem::create_directories(base / "Levels_0");
        std::ofstream(base / "Levels_0" / (std::string(name) + ".json")) << "{}";
    }
    engine::Resources::SetRoots({base});
    engine::LogCapture log;
    // The files were created with 2 before 1, yet the numbers come back ascending.
    EXPECT_EQ(LevelLookup::Numbers(false, 0), (std::vector<int>{1, 2, 10}));
    EXPECT_TRUE(log.Contains("Levels_0/notes: the asset name is not a level number; it is left out", engine::LogLevel::Error));
    EXPECT_TRUE(LevelLookup::Numbers(true, 0).empty());
    EXPECT_TRUE(log.Contains("ChallengingLevels_0/: no level assets", engine::LogLevel::Error));
    engine::Resources::SetRoots(engine::Resources::DefaultRoots());
    std::filesystem::remove_all(base);
}
