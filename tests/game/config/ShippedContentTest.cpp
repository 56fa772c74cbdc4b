// The configuration and default record that ship with the game, read through the real loader.

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

using Config::GlobalConfig;
using Config::Stats;

// Unlike the other configuration tests, this one overrides no resources, so editing the shipped
// content can fail it. Only the preference store is replaced, which keeps a player's saved data
// out of the results.
class ShippedContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::Use(engine::PrefsStore::InMemory());
        // Both objects are kept once loaded, so they are dropped here to make each test read the
        // content afresh against the new store.
        Stats::Unload();
        GlobalConfig::Unload();
    }
    // Unloads before the store is taken away, so that neither object outlives the store it was
    // used with.
    void TearDown() override {
        Stats::Unload();
        GlobalConfig::Unload();
        engine::Prefs::Use(nullptr);
    }

    // Reads the sample from the source tree, or from the working directory when the variable is
    // unset. Binary mode keeps the bytes as they are, and a file that can't be opened gives an
    // empty string, which the caller has to check.
    static std::string SampleRemoteDocument() {
        const char* source = std::getenv("FACADIA_SOURCE_DIR");
        std::ifstream in(std::string(source ? source : ".") + "/content/remote/1/config.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(ShippedContentTest, CatalogueHasNineBuyableAndNineRewardSpongesWithDistinctIds) {
    const auto& shop = GlobalConfig::Shop();
    EXPECT_EQ(shop.GetBuyableSpongeList().size(), 9u);
    EXPECT_EQ(shop.GetRewardSpongeList().size(), 9u);
    std::set<std::string> ids;
    for (const auto& sponge : shop.spongeData) {
        EXPECT_TRUE(std::all_of(sponge.id.begin(), sponge.id.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; }))
            << sponge.id;
        ids.insert(sponge.id);
    }
    // The set drops duplicates, so 9 + 9 = 18 is reached only if no id is shared, including
    // between the two kinds.
    EXPECT_EQ(ids.size(), 18u);
}

TEST_F(ShippedContentTest, DefaultRecordStartsAtLevelOneWithAnOwnedBuyableSponge) {
    const Stats& stats = Stats::Instance();
    EXPECT_EQ(stats.currentLevel, 1);
    EXPECT_EQ(stats.currentChallengingLevel, 1);
    EXPECT_GT(stats.gemCount, 0);
    EXPECT_FALSE(stats.rated);
    // The selected sponge must be among the unlocked ones and also be in the buyable list, so
    // changing the default record or the catalogue alone can break this.
    EXPECT_THAT(stats.unlockedSponges, testing::Contains(stats.selectedSpongeId));
    const auto buyable = GlobalConfig::Shop().GetBuyableSpongeList();
    EXPECT_TRUE(std::any_of(buyable.begin(), buyable.end(), [&](const auto& s) { return s.id == stats.selectedSpongeId; }));
}

TEST_F(ShippedContentTest, AssetIsVersionOneOnALoopbackServerWithItsTuning) {
    const GlobalConfig& config = GlobalConfig::Instance();
    EXPECT_EQ(config.version, 1);
    EXPECT_EQ(GlobalConfig::PrefsKey(), "GlobalConfig1");
    EXPECT_THAT(config.address, testing::StartsWith("http://127.0.0.1:"));
    EXPECT_EQ(config.address.back(), '/');
    EXPECT_FALSE(config.buildingWinRotationCurve.Empty());
    EXPECT_FLOAT_EQ(config.buildingWinRotationCurve.EvaluateNormalized(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(config.buildingWinRotationCurve.EvaluateNormalized(1.0f), 1.0f);

    const auto& colours = GlobalConfig::GamePlay().availableColors;
    EXPECT_GE(colours.size(), 6u);
    for (const auto& c : colours) {
        // Alpha is left out of the range check because it must be exactly 1.
        for (float channel : {c.r, c.g, c.b}) EXPECT_TRUE(channel >= 0.0f && channel <= 1.0f);
        EXPECT_FLOAT_EQ(c.a, 1.0f);
    }

    auto& ads = GlobalConfig::Advertisement();
    // Pointers are used because ZoneId() advances the placement's index and so needs the real
    // object, not a const copy from the list.
    for (auto* placement : {&ads.offlineGiftRewarded, &ads.getGemRewarded, &ads.winMultiplyRewarded, &ads.mainBanner,
                            &ads.spinAgainRewarded, &ads.wallFinishedInterstitial, &ads.levelFinishedInterstitial}) {
        EXPECT_FALSE(placement->ZoneId().empty());
    }
    EXPECT_GT(ads.offlineGiftRewarded.reward, 1);
    EXPECT_GT(ads.winMultiplyRewarded.reward, 1);
    EXPECT_GT(ads.getGemRewarded.reward, 0);
    EXPECT_GE(ads.crossVideos.size(), 2u);
    EXPECT_LE(ads.crossVideos.size(), 3u);
    for (const auto& video : ads.crossVideos) {
        EXPECT_FALSE(video.name.empty());
        // The video addresses are written out in full in the asset, so a change of the server
        // address has to be repeated in each of them.
        EXPECT_THAT(video.url, testing::StartsWith(config.address));
        EXPECT_THAT(video.url, testing::EndsWith(".mp4"));
        EXPECT_FALSE(video.link.empty());
    }

    const auto& items = GlobalConfig::Notifications().items;
    // Stops the test here if there are fewer than three items, since the next lines index them
    // directly.
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[0].delay, 86400);
    EXPECT_EQ(items[1].delay, 3 * 86400);
    EXPECT_EQ(items[2].delay, 7 * 86400);
    for (const auto& item : items) {
        EXPECT_EQ(item.texts.size(), 3u);
        // Exactly one separator, so that splitting a text at '|' gives two parts.
        for (const auto& text : item.texts) EXPECT_EQ(std::count(text.begin(), text.end(), '|'), 1) << text;
    }
}

// Group 1 picks the second of the two entries, and its price base must differ from the first so
// that the sample really shows the effect of switching groups.
TEST_F(ShippedContentTest, SampleRemoteDocumentAppliesWithTwoEntriesPerListAndRoundTrips) {
    const std::string document = SampleRemoteDocument();
    ASSERT_FALSE(document.empty());
    ASSERT_TRUE(GlobalConfig::SetData(document));
    const auto& data = GlobalConfig::CurrentData();
    EXPECT_EQ(data.gamePlay.size(), 2u);
    EXPECT_EQ(data.WOF.size(), 2u);
    EXPECT_EQ(data.rewards.size(), 2u);
    EXPECT_EQ(data.advertises.size(), 2u);
    EXPECT_EQ(data.notification.size(), 2u);

    GlobalConfig::SetGroup(1);
    EXPECT_NE(GlobalConfig::GamePlay().spongePriceBase, data.gamePlay[0].spongePriceBase);
    EXPECT_FALSE(GlobalConfig::Advertisement().getGemRewarded.ZoneId().empty());

    // The saved copy is the tree's own form, and applying it again gives the same tree.
    const std::string written = engine::ToJson(data);
    // The copy was saved before the ZoneId() call above moved an index, and it still equals the
    // text written afterwards, so rotation state is not part of the saved form.
    EXPECT_EQ(engine::Prefs::GetString("GlobalConfig1"), written);
    ASSERT_TRUE(GlobalConfig::SetData(written));
    EXPECT_EQ(engine::ToJson(GlobalConfig::CurrentData()), written);
}

}  // namespace
