/*
 * Checks how the tuning configuration is built, replaced and read back. Values come either from
 * the authored resource, loaded on first access, or from a JSON text given to SetData(), and the
 * static accessors then pick one row of each list by the group held in the preference store. The
 * loaded configuration and the preferences are shared by all accessors, so a test that needs other
 * resources changes the map before its first access, and a group or document set in one step stays
 * in force for the steps after it. Expected values are mostly either built-in defaults or numbers
 * written in the asset below.
 */
#include "ConfigFixture.h"

#include "engine/log/Log.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>

namespace {

using Config::Color;
using Config::GlobalConfig;
using engine::Prefs;

// A small authored asset: version 2, two game-play entries (the second without colours).
constexpr const char* kAsset = R"({
  "version": 2, "address": "http://config.test/",
  "shop": {"spongeData": [{"id":"a","isReward":false},{"id":"r1","isReward":true},
                          {"id":"b","isReward":false},{"id":"r2","isReward":true}]},
  "cameraBuildingMinDistance": 40,
  "buildingWinRotationCurve": {"keys": [{"time":1,"value":1,"inTangent":0,"outTangent":0},
                                        {"time":0,"value":0,"inTangent":0,"outTangent":0}]},
  "data": {
    "gamePlay": [{"joyLimit": 10, "availableColors": [{"r":1,"g":0,"b":0,"a":1},{"r":0,"g":0,"b":1,"a":1}]},
                 {"joyLimit": 20}],
    "advertises": [{"mainBanner": {"zones": ["z1", "z2"]}}]
  }
})";

// The colours of the first game-play entry in kAsset, in r, g, b, a order. The two have to be
// changed together, as the palette tests compare against this list.
const std::vector<Color> kPalette{{1, 0, 0, 1}, {0, 0, 1, 1}};

class GlobalConfigTest : public facadia::test::ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        // The fixture's lookup reads the map at the moment a resource is asked for, so a test can
        // still clear or overwrite this entry as long as it has not yet touched the configuration.
        resources["Configs/GlobalConfig"] = kAsset;
    }
};

// With nothing to load, Instance() still answers: one error is logged and the built-in defaults
// stand. The capture is opened before the first access because the line is written during that
// load.
TEST_F(GlobalConfigTest, NewAssetHasTheDocumentedDefaults) {
    resources.clear();
    engine::LogCapture log;
    const GlobalConfig& config = GlobalConfig::Instance();
    EXPECT_EQ(config.version, 1);
    EXPECT_EQ(config.address.back(), '/');
    EXPECT_FLOAT_EQ(config.cameraBuildingHeightMultiplier, 0.5f);
    EXPECT_FLOAT_EQ(config.cameraBuildingPreviewDistanceMultiplier, 4.0f);
    EXPECT_FLOAT_EQ(config.cameraBuildingPlayingDistanceMultiplier, 3.0f);
    EXPECT_FLOAT_EQ(config.cameraBuildingMinDistance, 25.0f);
    EXPECT_FLOAT_EQ(config.cameraWinBuildingDistance, 30.0f);
    EXPECT_FLOAT_EQ(config.cameraStartLevelMovingDuration, 1.0f);
    EXPECT_FLOAT_EQ(config.cameraWinMovingDuration, 5.0f);
    EXPECT_FLOAT_EQ(config.buildingChangeSideDuration, 1.0f);
    EXPECT_FLOAT_EQ(config.buildingWinRotationDuration, 10.0f);
    EXPECT_EQ(config.minEmissionGem, 30);
    EXPECT_TRUE(GlobalConfig::Shop().spongeData.empty());
    EXPECT_TRUE(config.buildingWinRotationCurve.Empty());

    // Even without an asset each of the five lists holds one default entry, so picking a row by
    // group has something to pick from.
    const auto& data = GlobalConfig::CurrentData();
    EXPECT_EQ(data.update.mode, GlobalConfig::Data::Update::Mode::Null);
    EXPECT_EQ(data.gamePlay.size(), 1u);
    EXPECT_EQ(data.WOF.size(), 1u);
    EXPECT_EQ(data.rewards.size(), 1u);
    EXPECT_EQ(data.advertises.size(), 1u);
    EXPECT_EQ(data.notification.size(), 1u);

    const auto& play = GlobalConfig::GamePlay();
    EXPECT_FLOAT_EQ(play.touchCatcherThreshold, 30.0f);
    EXPECT_FLOAT_EQ(play.spongeMovingDuration, 0.03f);
    EXPECT_EQ(play.spongePriceBase, 50);
    EXPECT_EQ(play.maximumRateUsReminderInOneSession, 3);
    EXPECT_EQ(play.joyLimit, 100);
    EXPECT_TRUE(play.showLockedSponge);
    const auto& wof = GlobalConfig::WOF();
    EXPECT_DOUBLE_EQ(wof.bias, 0.15);
    EXPECT_FLOAT_EQ(wof.multiplier, 0.8f);
    EXPECT_FLOAT_EQ(wof.drift, -15.0f);
    EXPECT_EQ(wof.totalSteps, 20);
    EXPECT_EQ(wof.rewardBase, 50);
    const auto& rewards = GlobalConfig::Rewards();
    EXPECT_EQ(rewards.minOfflineGiftLeaveTime, 60);
    EXPECT_EQ(rewards.maxPossibleOfflineGift, 200);
    EXPECT_FLOAT_EQ(rewards.offlineGiftMultiplier, 0.1f);
    EXPECT_EQ(rewards.paintedCellBias, 15);
    EXPECT_FLOAT_EQ(rewards.paintedCellFactor, 0.5f);
    auto& ads = GlobalConfig::Advertisement();
    EXPECT_EQ(ads.noThanksDelayTime, 5);
    EXPECT_EQ(ads.interstitialMinLevel, 4);
    EXPECT_EQ(ads.crossVideoMinLevel, 4);
    EXPECT_TRUE(ads.crossVideos.empty());
    EXPECT_EQ(ads.mainBanner.reward, 0);
    EXPECT_THAT(ads.mainBanner.zones, testing::ElementsAre(""));
    EXPECT_TRUE(GlobalConfig::Notifications().items.empty());
    EXPECT_EQ(GlobalConfig::Data::Notif{}.delay, 86400);

    EXPECT_FLOAT_EQ(GlobalConfig::rewardedVideoMaxWaitingTime, 5.0f);
    EXPECT_FLOAT_EQ(GlobalConfig::extraMovementWaitingTime, 5.0f);
    EXPECT_EQ(GlobalConfig::numberOfExtraMovemnts, 5);
    EXPECT_TRUE(log.Contains("There is no 'GlobalConfig' in Resources/Configs", engine::LogLevel::Error));
}

// The preference key is the name followed by the version, so version 2 gives "GlobalConfig2" and a
// copy saved under another version is not found there. Fields the asset leaves out, such as
// cameraWinBuildingDistance, keep their defaults.
TEST_F(GlobalConfigTest, AuthoredValuesReplaceDefaultsAndTheKeyCarriesTheVersion) {
    const GlobalConfig& config = GlobalConfig::Instance();
    EXPECT_EQ(config.version, 2);
    EXPECT_EQ(config.address, "http://config.test/");
    EXPECT_FLOAT_EQ(config.cameraBuildingMinDistance, 40.0f);
    EXPECT_FLOAT_EQ(config.cameraWinBuildingDistance, 30.0f);
    EXPECT_EQ(GlobalConfig::PrefsKey(), "GlobalConfig2");
    EXPECT_EQ(GlobalConfig::GamePlay().joyLimit, 10);
    // The authored keys become the engine's curve (out of order as authored, sorted by time).
    ASSERT_EQ(config.buildingWinRotationCurve.Length(), 2);
    // The sorted keys run from (0, 0) to (1, 1) with flat tangents at both ends, so by symmetry
    // the curve passes through 0.5 halfway.
    EXPECT_FLOAT_EQ(config.buildingWinRotationCurve.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(config.buildingWinRotationCurve.Evaluate(1.0f), 1.0f);
}

// One stored group serves all the lists, and each list reduces it by its own length. The lists
// here have lengths 3, 2, 1, 2 and 2, so one group can land on different rows.
TEST_F(GlobalConfigTest, GroupPicksTheSameRowInEveryListAndWrapsShortLists) {
    ASSERT_TRUE(GlobalConfig::SetData(R"({
        "gamePlay": [{"joyLimit":0},{"joyLimit":1},{"joyLimit":2}],
        "WOF": [{"totalSteps":1},{"totalSteps":2}],
        "rewards": [{"paintedCellBias":0}],
        "advertises": [{"noThanksDelayTime":0},{"noThanksDelayTime":1}],
        "notification": [{"items":[]},{"items":[{"delay":60}]}]})"));
    // The row expected in each list for a group. The document is written so that a field of each
    // row gives its index away: joyLimit, paintedCellBias and noThanksDelayTime equal it, and the
    // notification row holds that many items.
    struct Case {
        int group, gamePlay, wof, rewards, ads, notif;
    };
    // The row is the group modulo the list length, kept from going negative: -4 gives 2 in the
    // list of three and 0 in the lists of two, where the plain % operator would give -1 for the
    // first. The int limits are included: 2147483647 leaves 1 for both lengths, while the lowest
    // int gives 1 and 0. That one is written as a subtraction because 2147483648 does not fit a
    // 32-bit int.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 1, 1},  {2, 2, 0, 0, 0, 0},           {5, 2, 1, 0, 1, 1},
        {6, 0, 0, 0, 0, 0}, {-1, 2, 1, 0, 1, 1}, {-4, 2, 0, 0, 0, 0},          {2147483647, 1, 1, 0, 1, 1},
        {-2147483647 - 1, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        GlobalConfig::SetGroup(c.group);
        EXPECT_EQ(GlobalConfig::GamePlay().joyLimit, c.gamePlay);
        // totalSteps is one more than the row index, since its accepted range starts at 1 and a
        // zero would be refused.
        EXPECT_EQ(GlobalConfig::WOF().totalSteps, c.wof + 1);
        EXPECT_EQ(GlobalConfig::Rewards().paintedCellBias, c.rewards);
        EXPECT_EQ(GlobalConfig::Advertisement().noThanksDelayTime, c.ads);
        EXPECT_EQ(GlobalConfig::Notifications().items.size(), static_cast<std::size_t>(c.notif));
    }
}

TEST_F(GlobalConfigTest, GroupsAndDebugFlagLiveInThePreferenceStore) {
    EXPECT_EQ(GlobalConfig::Group(), 0);
    EXPECT_EQ(GlobalConfig::LevelGroup(), 0);
    EXPECT_FALSE(GlobalConfig::DebugMode());
    GlobalConfig::SetGroup(3);
    GlobalConfig::SetLevelGroup(1);
    EXPECT_EQ(Prefs::GetInt("GlobalConfig.Group"), 3);
    EXPECT_EQ(Prefs::GetInt("VextConfig.LevelGroup"), 1);
    // Writing the key directly, past SetGroup(), shows that no copy of the group is cached.
    Prefs::SetInt("GlobalConfig.Group", 7);
    EXPECT_EQ(GlobalConfig::Group(), 7) << "read on every access";

    // Only a stored value above zero counts as on, so 2 reads as true and -1 as false. The setter
    // itself writes just 1 or 0.
    for (auto [stored, expected] : {std::pair{2, true}, {1, true}, {0, false}, {-1, false}}) {
        Prefs::SetInt("GlobalConfigs.DebugMode", stored);
        EXPECT_EQ(GlobalConfig::DebugMode(), expected) << stored;
    }
    GlobalConfig::SetDebugMode(true);
    EXPECT_EQ(Prefs::GetInt("GlobalConfigs.DebugMode"), 1);
    GlobalConfig::SetDebugMode(false);
    EXPECT_EQ(Prefs::GetInt("GlobalConfigs.DebugMode"), 0);
}

// A document is laid over a tree of defaults, not over the tree in force. This holds within lists
// too: rewards[1] names only maxPossibleOfflineGift and still gets the default paintedCellBias of
// 15. The unknown key "extra" does not make the document fail.
TEST_F(GlobalConfigTest, PartialDocumentKeepsDefaultsAndSavesACopyUnderTheVersionedKey) {
    ASSERT_TRUE(GlobalConfig::SetData(R"({"rewards":[{"paintedCellBias":99},{"maxPossibleOfflineGift":5}],"extra":{"x":1}})"));
    const auto& data = GlobalConfig::CurrentData();
    EXPECT_EQ(data.update.mode, GlobalConfig::Data::Update::Mode::Null);
    ASSERT_EQ(data.rewards.size(), 2u);
    EXPECT_EQ(data.rewards[0].paintedCellBias, 99);
    EXPECT_EQ(data.rewards[0].maxPossibleOfflineGift, 200);
    EXPECT_EQ(data.rewards[1].paintedCellBias, 15);
    EXPECT_EQ(data.rewards[1].maxPossibleOfflineGift, 5);
    // The authored asset's two game-play entries are gone: a new tree starts from the defaults.
    ASSERT_EQ(data.gamePlay.size(), 1u);
    EXPECT_EQ(data.gamePlay[0].joyLimit, 100);
    EXPECT_EQ(data.WOF.size(), 1u);
    EXPECT_EQ(data.advertises.size(), 1u);
    EXPECT_EQ(data.notification.size(), 1u);

    // What is saved is the resulting tree written out again, not the text received, so it also
    // holds defaults the document never mentioned, such as minOfflineGiftLeaveTime at 60. The key
    // ends in 2 because the version comes from the asset.
    const std::string copy = Prefs::GetString("GlobalConfig2");
    EXPECT_EQ(copy, engine::ToJson(data));
    EXPECT_NE(copy.find(R"("rewards":[{"minOfflineGiftLeaveTime":60,"maxPossibleOfflineGift":200)"), std::string::npos);
}

TEST_F(GlobalConfigTest, EntriesWithoutColoursAnswerWithTheAuthoredPalette) {
    EXPECT_EQ(GlobalConfig::AuthoredPalette(), kPalette);
    GlobalConfig::SetGroup(1);  // the authored entry written without colours
    EXPECT_EQ(GlobalConfig::GamePlay().joyLimit, 20);
    EXPECT_EQ(GlobalConfig::GamePlay().availableColors, kPalette);

    // Three ways to write an entry: with its own colour, with the key absent, and with an empty
    // list. The last two are treated alike.
    ASSERT_TRUE(GlobalConfig::SetData(R"({"gamePlay":[{"availableColors":[{"r":0.5,"g":0.25,"b":1}]},{},
                                                         {"availableColors":[]}]})"));
    // Group 1 is still in force, so this reads the entry without the key. Its colours come from
    // the authored asset even though the new document's first entry has a colour of its own.
    EXPECT_EQ(GlobalConfig::GamePlay().availableColors, kPalette);
    GlobalConfig::SetGroup(2);
    EXPECT_EQ(GlobalConfig::GamePlay().availableColors, kPalette);
    GlobalConfig::SetGroup(0);
    // The entry's own colour wins over the palette, and the alpha it leaves out becomes 1.
    EXPECT_EQ(GlobalConfig::GamePlay().availableColors, (std::vector<Color>{{0.5f, 0.25f, 1.0f, 1.0f}}));
}

// When no authored entry has colours there is no palette to borrow, so the answer is a single
// opaque white and an error is logged. Callers therefore still get a list with one colour in it.
TEST_F(GlobalConfigTest, NoAuthoredPaletteFallsBackToWhite) {
    resources["Configs/GlobalConfig"] = R"({"data":{"gamePlay":[{},{}]}})";
    engine::LogCapture log;
    EXPECT_EQ(GlobalConfig::GamePlay().availableColors, (std::vector<Color>{{1, 1, 1, 1}}));
    EXPECT_TRUE(log.Contains("no building colours", engine::LogLevel::Error));
}

// An empty list in the authored asset is filled with its default entry and logged, whereas
// SetData() refuses a whole document for the same thing. The game-play entry is given a colour so
// that the palette is not in question here.
TEST_F(GlobalConfigTest, AuthoredEmptyListIsRepairedWithItsDefaultEntry) {
    resources["Configs/GlobalConfig"] = R"({"data":{"WOF":[],"gamePlay":[{"availableColors":[{"r":1}]}]}})";
    engine::LogCapture log;
    EXPECT_EQ(GlobalConfig::WOF().totalSteps, 20);
    EXPECT_TRUE(log.Contains("'WOF' has no entry", engine::LogLevel::Error));
}

// Refusal is all or nothing: a document that fails on one value changes neither the tree in force
// nor the copy in the preferences.
TEST_F(GlobalConfigTest, RefusedDocumentsKeepThePreviousTree) {
    ASSERT_TRUE(GlobalConfig::SetData(R"({"rewards":[{"paintedCellBias":1},{"paintedCellBias":2}]})"));
    const std::string before = engine::ToJson(GlobalConfig::CurrentData());
    const std::string savedBefore = Prefs::GetString("GlobalConfig2");
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    // The texts fail for different reasons: no object at the root, broken syntax, a wrong type, a
    // number its field cannot hold, an empty list, or bytes after the closing brace. In
    // "\x01garbage" the escape ends at 01 because g is not a hexadecimal digit. The runs of 100000
    // brackets would exhaust the stack of a parser that recursed once per level without a limit.
    // The last text starts with bytes that are not valid UTF-8.
    const std::string bad[] = {
        "",
        "   ",
        "null",
        "[1,2]",
        "42",
        R"("text")",
        R"({"rewards":[{"paintedCellBias":3}])",                     // truncated
        R"({"rewards":[{"paintedCellBias":"3"}]})",                  // wrong type
        R"({"rewards":{"paintedCellBias":3}})",                      // object for a list
        R"({"rewards":[{"paintedCellBias":3.5}]})",                  // fraction into an integer
        R"({"rewards":[{"paintedCellBias":1e40}]})",                 // out of range
        R"({"WOF":[{"multiplier":1e300}]})",                         // out of float range
        R"({"update":{"mode":99999999999}})",
        R"({"advertises":[{"mainBanner":{"zones":[1,2]}}]})",
        R"({"gamePlay":[{"availableColors":[{"r":"red"}]}]})",
        R"({"gamePlay":[]})",
        R"({"WOF":[]})",
        R"({"rewards":[]})",
        R"({"advertises":[]})",
        R"({"notification":[]})",
        R"({"notification":[{"items":[{"delay":1,"texts":[null]}]}]})",
        "{\"gamePlay\":[{\"joyLimit\":1}]}\x01garbage",
        "{\"update\":" + deep + "}",
        std::string(100000, '[') + std::string(100000, ']'),
        "{\"gamePlay\":[" + std::string(100000, '{'),
        "\xff\xfe{}",
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text.substr(0, 80));
        // A new capture for each text, so the error counted below belongs to this document and not
        // to an earlier one.
        engine::LogCapture log;
        EXPECT_FALSE(GlobalConfig::SetData(text));
        EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
        // Comparing the whole tree as text also catches a document that was applied in part before
        // it failed.
        EXPECT_EQ(engine::ToJson(GlobalConfig::CurrentData()), before);
        EXPECT_EQ(Prefs::GetString("GlobalConfig2"), savedBefore);
    }
}

// A served number outside what the game can use is refused with one line naming it, and the value
// in force before the document stays; the rest of the document applies. Colour channels clamp.
TEST_F(GlobalConfigTest, HostileNumbersAreRefusedOneByOneWithALineAndThePreviousValueKept) {
    // Each row gives a document, a piece of the line expected in the log, a reader for the value,
    // and the number it must still hold. Values are compared as doubles, so float fields are
    // written as 0.03f and 0.8f: the double 0.03 is a different number from the widened float. In
    // the notification row the item is new, so its default delay of 86400 stands. The colour row
    // differs, as 7 is clamped to 1 rather than refused.
    const struct {
        const char* document;
        const char* line;
        std::function<double()> value;
        double kept;
    } cases[] = {
        {R"({"rewards":[{"paintedCellBias":2147483647}]})", "rewards[0].paintedCellBias = 2147483647 is outside 0..10000",
         [] { return GlobalConfig::Rewards().paintedCellBias; }, 15},
        {R"({"rewards":[{"paintedCellFactor":3e38}]})", "rewards[0].paintedCellFactor = 3e+38 is outside 0..100",
         [] { return GlobalConfig::Rewards().paintedCellFactor; }, 0.5},
        {R"({"rewards":[{"maxPossibleOfflineGift":-5}]})", "rewards[0].maxPossibleOfflineGift = -5 is outside",
         [] { return GlobalConfig::Rewards().maxPossibleOfflineGift; }, 200},
        {R"({"gamePlay":[{"spongeMovingDuration":0}]})", "gamePlay[0].spongeMovingDuration = 0 is outside",
         [] { return GlobalConfig::GamePlay().spongeMovingDuration; }, 0.03f},
        {R"({"WOF":[{"totalSteps":-1}]})", "WOF[0].totalSteps = -1 is outside 1..200",
         [] { return GlobalConfig::WOF().totalSteps; }, 20},
        {R"({"WOF":[{"multiplier":1000}]})", "WOF[0].multiplier = 1000 is outside 0..5",
         [] { return GlobalConfig::WOF().multiplier; }, 0.8f},
        {R"({"advertises":[{"winMultiplyRewarded":{"reward":2147483647}}]})",
         "advertises[0].winMultiplyRewarded.reward = 2147483647 is outside 0..100",
         [] { return GlobalConfig::Advertisement().winMultiplyRewarded.reward; }, 0},
        {R"({"advertises":[{"crossVideoReserveMegabytes":-64}]})", "advertises[0].crossVideoReserveMegabytes = -64",
         [] { return GlobalConfig::Advertisement().crossVideoReserveMegabytes; }, 64},
        {R"({"notification":[{"items":[{"delay":-1,"texts":["a|b"]}]}]})",
         "notification[0].items[0].delay = -1 is outside 60..2592000",
         [] { return GlobalConfig::Notifications().items.at(0).delay; }, 86400},
        {R"({"gamePlay":[{"availableColors":[{"r":7,"g":0,"b":-1,"a":1}]}]})",
         "gamePlay[0].availableColors[0].r = 7 is outside 0..1; 1 is used",
         [] { return GlobalConfig::GamePlay().availableColors.at(0).r; }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        // Drops the tree the previous case put in force before the next document is applied. The
        // capture is opened afterwards, so it holds only lines logged from here on.
        GlobalConfig::Unload();
        engine::LogCapture log;
        ASSERT_TRUE(GlobalConfig::SetData(c.document)) << "the rest of the document applies";
        EXPECT_TRUE(log.Contains(c.line, engine::LogLevel::Error));
        EXPECT_DOUBLE_EQ(c.value(), c.kept);
    }
    GlobalConfig::Unload();
    // Puts a value other than the default of 15 in force, so the next document can tell the two
    // apart: its -1 is refused and 40 stays, while the factor of 2 beside it applies. A key that
    // is left out goes to its default instead, as the partial document test shows.
    ASSERT_TRUE(GlobalConfig::SetData(R"({"rewards":[{"paintedCellBias":40}]})"));
    ASSERT_TRUE(GlobalConfig::SetData(R"({"rewards":[{"paintedCellBias":-1,"paintedCellFactor":2}]})"));
    EXPECT_EQ(GlobalConfig::Rewards().paintedCellBias, 40) << "the value of the document in force stays";
    EXPECT_FLOAT_EQ(GlobalConfig::Rewards().paintedCellFactor, 2.0f);
}

// An integer field takes 7.0, which has no fraction, although 3.5 is refused above.
TEST_F(GlobalConfigTest, AcceptedOddDocuments) {
    // Each is a usable tree: defaults where keys are missing, unknown keys ignored.
    const std::string good[] = {
        "{}",
        "\xEF\xBB\xBF{\"rewards\":[{\"paintedCellBias\":7}]}",  // leading byte-order mark
        R"({"unknown":[[[]]],"gamePlay":[{"unknownToo":1,"joyLimit":7}]})",
        R"({"rewards":[{"paintedCellBias":7.0}]})",
        R"({"update":{"mode":2}})",
    };
    for (const std::string& text : good) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(GlobalConfig::SetData(text));
    }
    // This reads the last document of the list, whose mode 2 is Force, so that entry has to stay
    // last.
    EXPECT_EQ(GlobalConfig::Update().mode, GlobalConfig::Data::Update::Mode::Force);

    // A long list is still a valid document; the group picks within it.
    std::string huge = R"({"rewards":[)";
    // Each entry holds its own index, so the value read back names the row picked. The highest,
    // 1999, is inside the accepted range of 0..10000, so no entry is refused.
    for (int i = 0; i < 2000; ++i) {
        if (i > 0) huge += ',';
        huge += R"({"paintedCellBias":)";
        huge += std::to_string(i);
        huge += '}';
    }
    huge += "]}";
    ASSERT_TRUE(GlobalConfig::SetData(huge));
    GlobalConfig::SetGroup(12345);  // 12345 % 2000 == 345
    EXPECT_EQ(GlobalConfig::Rewards().paintedCellBias, 345);
}

// The asset mixes the two kinds as a, r1, b, r2. The isReward flag splits them, and each list
// keeps the catalogue's order.
TEST_F(GlobalConfigTest, ShopListsSplitTheCatalogueInOrder) {
    const auto& shop = GlobalConfig::Shop();
    const auto reward = shop.GetRewardSpongeList();
    const auto buyable = shop.GetBuyableSpongeList();
    ASSERT_EQ(reward.size(), 2u);
    ASSERT_EQ(buyable.size(), 2u);
    EXPECT_EQ(reward[0].id, "r1");
    EXPECT_EQ(reward[1].id, "r2");
    EXPECT_EQ(buyable[0].id, "a");
    EXPECT_EQ(buyable[1].id, "b");
}

// ZoneId() moves on at every call, so it is not a plain getter. The index counts calls and is
// reduced only when a zone is looked up: 0, 1 and 2 give z1, z2, z1 and leave it at 3.
TEST_F(GlobalConfigTest, ZonesRotateAndANewTreeStartsAgainAtTheFirst) {
    auto& banner = GlobalConfig::Advertisement().mainBanner;
    EXPECT_EQ(banner.ZoneId(), "z1");
    EXPECT_EQ(banner.ZoneId(), "z2");
    EXPECT_EQ(banner.ZoneId(), "z1");
    EXPECT_EQ(banner.ZoneIndex, 3);
    // Records an answer for a zone, which the new tree below must not carry over.
    banner.ResponseZone = "z1";

    // The zones are the same as before, so the restart comes from the tree being new and not from
    // a changed list.
    ASSERT_TRUE(GlobalConfig::SetData(R"({"advertises":[{"mainBanner":{"zones":["z1","z2"]}}]})"));
    // The accessor is asked again because the earlier reference belongs to the tree that was just
    // replaced.
    auto& fresh = GlobalConfig::Advertisement().mainBanner;
    EXPECT_EQ(fresh.ZoneIndex, 0);
    EXPECT_FALSE(fresh.IsReady()) << "an advert loaded on the old placement is forgotten";
    EXPECT_EQ(fresh.ZoneId(), "z1");
}

}  // namespace
