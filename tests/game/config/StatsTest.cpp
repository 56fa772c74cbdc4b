/*
 * Checks the player's record, which is kept as JSON text under the "stats" preference key. The
 * first access loads it: stored text is applied onto a fresh record, a first run copies the
 * default resource, and text that is unreadable or out of range is put aside under
 * "stats.unreadable" while the default takes its place. The record is shared through Instance(),
 * so changes made there stay in memory until Save(), and Load() goes back to what was last stored.
 */
#include "ConfigFixture.h"

#include "engine/log/Log.h"

#include <gmock/gmock.h>

namespace {

using Config::Stats;
using engine::Prefs;
using testing::ElementsAre;

// Tests compare this text with the saved form character by character, so its keys have to stay in
// the order the record is written, without white space.
constexpr const char* kDefault =
    R"({"currentLevel":1,"currentChallengingLevel":1,"gemCount":100,"selectedSpongeId":"classic",)"
    R"("unlockedSponges":["classic"],"rated":false})";

class StatsTest : public facadia::test::ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        resources["Configs/DefaultStats"] = kDefault;
    }
};

TEST_F(StatsTest, FirstRunCopiesTheDefaultRecordAndSavesItAtOnce) {
    // The key has to be absent here, or finding it later would not show that the first access
    // saved it.
    ASSERT_FALSE(Prefs::HasKey("stats"));
    Stats& stats = Stats::Instance();
    EXPECT_EQ(stats.currentLevel, 1);
    EXPECT_EQ(stats.currentChallengingLevel, 1);
    EXPECT_EQ(stats.gemCount, 100);
    EXPECT_EQ(stats.selectedSpongeId, "classic");
    EXPECT_THAT(stats.unlockedSponges, ElementsAre("classic"));
    EXPECT_EQ(Prefs::GetString("stats"), kDefault);
}

TEST_F(StatsTest, SavedFormHasTheFieldsInOrderWithoutWhiteSpace) {
    Stats& stats = Stats::Instance();
    stats.currentLevel = 12;
    stats.currentChallengingLevel = 3;
    stats.gemCount = 2147483647;
    // The quotes must come out escaped, and the repeated "b" below must survive in its place: the
    // list is neither sorted nor freed of duplicates.
    stats.selectedSpongeId = "say \"hi\"";
    stats.unlockedSponges = {"b", "a", "b"};
    stats.rated = true;
    Stats::Save();
    EXPECT_EQ(Prefs::GetString("stats"),
              R"({"currentLevel":12,"currentChallengingLevel":3,"gemCount":2147483647,)"
              R"("selectedSpongeId":"say \"hi\"","unlockedSponges":["b","a","b"],"rated":true})");

    // A copy, because stats refers to the shared record that Load() fills again.
    const Stats saved = stats;
    Stats::Load();
    EXPECT_EQ(Stats::Instance(), saved);
}

TEST_F(StatsTest, MissingKeysLoadAsAFreshRecordNotAsTheDefaultOne) {
    // A stored record is applied onto a fresh record; the default resource only serves first runs.
    struct Case {
        const char* stored;
        Stats expected;
    };
    // The first row leaves out currentChallengingLevel and gets 0, where the default resource
    // would have given 1. The expected values follow the record's field order, which is also the
    // order of the saved keys.
    const Case cases[] = {
        {R"({"currentLevel":7,"gemCount":5,"selectedSpongeId":"x","unlockedSponges":["x"]})",
         Stats{7, 0, 5, "x", {"x"}, false}},
        {R"({"rated":true})", Stats{0, 0, 0, "", {}, true}},
        {R"({"currentLevel":2,"unknown":[1,2],"rated":false})", Stats{2, 0, 0, "", {}, false}},
        {"{}", Stats{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Prefs::SetString("stats", c.stored);
        Stats::Load();
        EXPECT_EQ(Stats::Instance(), c.expected);
        EXPECT_EQ(Prefs::GetString("stats"), c.stored) << "loading writes nothing";
    }
}

TEST_F(StatsTest, LoadDiscardsUnsavedChanges) {
    // This first access also stores the default record with its 100 gems, so the 999 exists only
    // in memory.
    Stats::Instance().gemCount = 999;
    Stats::Load();
    EXPECT_EQ(Stats::Instance().gemCount, 100);
}

TEST_F(StatsTest, UnreadableRecordStartsFromTheDefaultAndKeepsTheText) {
    // Cut short, not JSON, a wrong type, a list at the root, and a number too large for an int.
    const char* bad[] = {R"({"currentLevel":3,"gemCount")", "not json", R"({"currentLevel":"three"})",
                         R"([1,2,3])", R"({"gemCount":1e12})"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        Prefs::SetString("stats", text);
        engine::LogCapture log;
        Stats::Load();
        EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
        // The first text does hold a level of 3, but nothing is salvaged from a record that fails.
        EXPECT_EQ(Stats::Instance().currentLevel, 1);
        EXPECT_EQ(Stats::Instance().selectedSpongeId, "classic");
        EXPECT_EQ(Prefs::GetString("stats.unreadable"), text);
        // The default is stored at once, so the next load finds a readable record. The text put
        // aside is replaced by each later failure.
        EXPECT_EQ(Prefs::GetString("stats"), kDefault);
    }
}

// A balance or counter no game can reach is a damaged record: kept aside like an unreadable one,
// with a line that names it.
TEST_F(StatsTest, ARecordOutOfRangeIsDamagedAndKeptAside) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {R"({"currentLevel":6,"gemCount":-2147483524})", "gemCount is -2147483524, outside 0..2147483647"},
        {R"({"currentLevel":2147483647,"gemCount":10})", "currentLevel is 2147483647, outside 0..1000000"},
        {R"({"currentLevel":3,"currentChallengingLevel":-1})", "currentChallengingLevel is -1, outside 0..1000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Prefs::SetString("stats", c.text);
        engine::LogCapture log;
        Stats::Load();
        EXPECT_TRUE(log.Contains(c.line, engine::LogLevel::Error));
        // One value out of range discards the whole record: the first text's level of 6 is in
        // range and is still dropped for the default's 1.
        EXPECT_EQ(Stats::Instance().currentLevel, 1);
        EXPECT_EQ(Prefs::GetString("stats.unreadable"), c.text);
    }
    Prefs::SetString("stats", R"({"currentLevel":1000000,"gemCount":2147483647})");
    Stats::Load();
    EXPECT_EQ(Stats::Instance().gemCount, 2147483647) << "the ends of the ranges are a record";
}

// With no default resource the fresh record, all zeros and empty, is used and saved, so the next
// start no longer counts as a first run.
TEST_F(StatsTest, MissingDefaultRecordIsLoggedAndAFreshRecordSaved) {
    resources.clear();
    engine::LogCapture log;
    EXPECT_EQ(Stats::Instance(), Stats{});
    EXPECT_TRUE(log.Contains("There is no 'DefaultStats' in Resources/Configs", engine::LogLevel::Error));
    EXPECT_TRUE(Prefs::HasKey("stats"));
}

TEST_F(StatsTest, SpongeSelectionOnlyTakesOwnedSkinsAndUnlockingSelects) {
    Stats::ChangeSelectedSponge("rocket");
    EXPECT_EQ(Stats::Instance().selectedSpongeId, "classic");
    Stats::ChangeSelectedSponge("Classic");
    EXPECT_EQ(Stats::Instance().selectedSpongeId, "classic") << "comparison is case-sensitive";

    engine::LogCapture log;
    Stats::UnlockSponge("rocket");
    EXPECT_TRUE(log.Contains("Unlocking rocket Sponge"));
    EXPECT_EQ(Stats::Instance().selectedSpongeId, "rocket");
    // Unlocking does not look for the id in the list first: an owned skin is appended again and
    // selected.
    Stats::UnlockSponge("classic");
    EXPECT_THAT(Stats::Instance().unlockedSponges, ElementsAre("classic", "rocket", "classic"));
    EXPECT_EQ(Stats::Instance().selectedSpongeId, "classic");

    // Both operations save: the record survives a reload.
    Stats::Load();
    EXPECT_THAT(Stats::Instance().unlockedSponges, ElementsAre("classic", "rocket", "classic"));
    EXPECT_EQ(Stats::Instance().selectedSpongeId, "classic");
}

// Unlocking again a skin named by the record itself: growing the list must not free the name.
TEST_F(StatsTest, UnlockingAnIdTheRecordHoldsSurvivesTheListGrowing) {
    Stats::Instance().unlockedSponges = {"classic", "rocket"};
    Stats::Instance().unlockedSponges.shrink_to_fit();  // the next append moves every string
    Stats::UnlockSponge(Stats::Instance().unlockedSponges.back());
    EXPECT_THAT(Stats::Instance().unlockedSponges, ElementsAre("classic", "rocket", "rocket"));
    EXPECT_EQ(Stats::Instance().selectedSpongeId, "rocket");
}

// Save() also pushes the store's changes out, so nothing waits for a later flush.
TEST_F(StatsTest, SaveFlushesTheStore) {
    Stats::Instance().gemCount = 7;
    Stats::Save();
    EXPECT_FALSE(Prefs::Store().HasPendingChanges());
}

}  // namespace
