/*
 * Checks the StaticConfig base through a small asset type: loading by type name, keeping a single
 * instance, and storing data under the name plus the version. The fixture supplies the asset from
 * its map, Instance() loads it on first use, and Unload() or the end of the game makes the next
 * use load it again. SaveData and LoadData use the preference store under that same key, so the
 * loaded version decides which saved text is found.
 */
#include "ConfigFixture.h"

#include "engine/log/Log.h"

namespace {

using engine::Prefs;

// The order in JsonFields is the order of the written text, which the round-trip test compares
// literally.
struct Payload {
    int count = 0;
    std::string label;
    bool operator==(const Payload&) const = default;
    static constexpr auto JsonFields() {
        return engine::JsonFieldList(engine::JsonField("count", &Payload::count),
                                     engine::JsonField("label", &Payload::label));
    }
};

// Save and Read expose the base's data calls to the tests. The counter is static so that it
// survives Unload() and can count loads across instances.
class TuningAsset : public Orlem::StaticConfig<TuningAsset> {
public:
    float speed = 1.5f;
    static inline int initialised = 0;

    static void Save(const Payload& p) { SaveData(p); }
    static Payload Read(Payload fallback) { return LoadData(std::move(fallback)); }

    static constexpr auto JsonFields() {
        return engine::JsonFieldList(engine::JsonField("version", &TuningAsset::version),
                                     engine::JsonField("speed", &TuningAsset::speed));
    }

protected:
    void OnInitialize() override { ++initialised; }
};

class StaticConfigTest : public facadia::test::ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        TuningAsset::Unload();
        // Reset after the unload, so that the counts in a test start from zero whatever ran
        // before.
        TuningAsset::initialised = 0;
        resources["Configs/TuningAsset"] = R"({"version":3,"speed":4.5})";
    }
    void TearDown() override {
        // Done while the fixture's resources are still in place, so that no instance loaded from
        // them reaches another test.
        TuningAsset::Unload();
        ConfigFixture::TearDown();
    }
};

TEST_F(StaticConfigTest, InstanceLoadsByTypeNameOnceAndInitialisesOnce) {
    TuningAsset& first = TuningAsset::Instance();
    EXPECT_EQ(&TuningAsset::Instance(), &first);
    EXPECT_EQ(TuningAsset::initialised, 1);
    EXPECT_EQ(first.version, 3);
    EXPECT_FLOAT_EQ(first.speed, 4.5f);
    EXPECT_EQ(TuningAsset::Name(), "TuningAsset");
    EXPECT_EQ(TuningAsset::PrefsKey(), "TuningAsset3");
}

// A game's end forgets every configuration asset, of whatever type, without naming them.
TEST_F(StaticConfigTest, AGamesEndUnloadsEveryAssetType) {
    // Marks the loaded instance: if it outlived the game, the check below would read 99 instead of
    // the asset's 4.5.
    TuningAsset::Instance().speed = 99.0f;
    // Ends the old game first; assigning alone would build the second game while the first was
    // still alive.
    game.reset();
    game = std::make_unique<Manager::Game>(Options());
    EXPECT_FLOAT_EQ(TuningAsset::Instance().speed, 4.5f);
    EXPECT_EQ(TuningAsset::initialised, 2);
}

TEST_F(StaticConfigTest, MissingOrDamagedAssetLogsAndKeepsTheTypeDefaults) {
    // The cast gives the list one element type, since a bare nullptr beside string literals would
    // not let it be deduced.
    for (const char* text : {static_cast<const char*>(nullptr), R"({"speed":"fast"})", "{\"speed\":"}) {
        SCOPED_TRACE(text ? text : "(missing)");
        TuningAsset::Unload();
        if (text) resources["Configs/TuningAsset"] = text;
        else resources.erase("Configs/TuningAsset");
        engine::LogCapture log;
        TuningAsset& asset = TuningAsset::Instance();
        EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
        EXPECT_EQ(asset.version, 1);
        EXPECT_FLOAT_EQ(asset.speed, 1.5f);
    }
    // One load in each of the three rounds: OnInitialize runs even when the asset is missing or
    // damaged.
    EXPECT_EQ(TuningAsset::initialised, 3);
}

TEST_F(StaticConfigTest, SavedDataRoundTripsUnderNameAndVersionWithoutFlushing) {
    const Payload saved{42, "über"};
    TuningAsset::Save(saved);
    EXPECT_EQ(Prefs::GetString("TuningAsset3"), R"({"count":42,"label":"über"})");
    EXPECT_TRUE(Prefs::Store().HasPendingChanges());
    // The fallback differs from the saved value in both fields, so equality proves that the stored
    // text was read.
    EXPECT_EQ(TuningAsset::Read(Payload{-1, "fallback"}), saved);
}

// A stored text is parsed only from six characters up, counted as characters and not bytes. A
// parsed text fills a new Payload, not the fallback: {"count":9} gives an empty label rather than
// "fallback".
TEST_F(StaticConfigTest, ShortOrUnreadableTextsGiveTheDefaultObject) {
    const Payload fallback{-1, "fallback"};
    struct Case {
        const char* stored;
        Payload expected;
    };
    const Case cases[] = {
        {nullptr, fallback},
        {"", fallback},
        {"{}", fallback},
        {R"({"a"})", fallback},                     // five characters: not even parsed
        {"\"üüü\"", fallback},                       // eight bytes but five characters
        {R"({"":1})", Payload{}},                   // six characters: parsed as a new object
        {R"({"count":9})", Payload{9, ""}},
        {R"({"count":"nine"})", fallback},          // unreadable: logged, default kept
        {"garbage text", fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(no key)");
        // A missing key and an empty stored string are separate cases, so the key is deleted for
        // the first instead of being set to "".
        if (c.stored) Prefs::SetString("TuningAsset3", c.stored);
        else Prefs::DeleteKey("TuningAsset3");
        EXPECT_EQ(TuningAsset::Read(fallback), c.expected);
    }
}

TEST_F(StaticConfigTest, RaisingTheVersionLosesDataSavedUnderTheOldOne) {
    TuningAsset::Save(Payload{5, "old"});
    // Changes the live instance after the save. The key is worked out on each call, so the read
    // looks under "TuningAsset4" while the old data stays under "TuningAsset3".
    TuningAsset::Instance().version = 4;
    EXPECT_EQ(TuningAsset::PrefsKey(), "TuningAsset4");
    EXPECT_EQ(TuningAsset::Read(Payload{-1, "fallback"}), (Payload{-1, "fallback"}));
}

}  // namespace
