/*
 * Checks the conversion between structs and JSON text, driven by the field list each type declares
 * in JsonFields. ToJson writes the listed members; ApplyJson changes an existing object and keeps
 * what the text does not mention, while FromJson begins with a default one. A failure must leave
 * the target as it was and say where the text went wrong. Sample provides a filled Record for
 * comparison, and the limits on nesting and object size are also tried directly through ParseJson.
 */
#include "engine/json/JsonUtility.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::JsonField;
using engine::JsonFieldList;

enum class Kind { Normal = 0, Rare = 1, Epic = 2 };

struct Entry {
    // The defaults are not zero, so an element that starts from defaults can be told from one that
    // starts from zeros.
    int moves = 5;
    float chance = 0.5f;
    // Compares every member, so a new one joins the round-trip and unchanged checks by itself.
    bool operator==(const Entry&) const = default;
    static constexpr auto JsonFields() {
        return JsonFieldList(JsonField("moves", &Entry::moves), JsonField("chance", &Entry::chance));
    }
};

// A new member must also be listed in JsonFields and get a value in Sample that differs from its
// default. Otherwise a field left out of the list would come back equal and the round trip would
// not notice.
struct Record {
    int level = 1;
    std::int64_t gems = 0;
    float speed = 0.1f;
    std::string name = "player";
    bool rated = false;
    Kind kind = Kind::Normal;
    std::vector<int> owned{0};
    glm::vec3 offset{0.0f};
    Entry entry;
    std::vector<Entry> entries;
    std::map<std::string, int> counters;
    std::uint8_t small = 0;
    bool operator==(const Record&) const = default;
    static constexpr auto JsonFields() {
        return JsonFieldList(JsonField("level", &Record::level), JsonField("gems", &Record::gems),
                             JsonField("speed", &Record::speed), JsonField("name", &Record::name),
                             JsonField("rated", &Record::rated), JsonField("kind", &Record::kind),
                             JsonField("owned", &Record::owned), JsonField("offset", &Record::offset),
                             JsonField("entry", &Record::entry), JsonField("entries", &Record::entries),
                             JsonField("counters", &Record::counters), JsonField("small", &Record::small));
    }
};

Record Sample() {
    Record r;
    r.level = 7;
    // Too large for 32 bits, so a narrowing on the way would show.
    r.gems = 5'000'000'000;
    // 2.3 has no exact float form. Written by way of double it would come out as 2.299999952...,
    // but the text must read 2.3.
    r.speed = 2.3f;
    r.name = "Zoë";
    r.rated = true;
    r.kind = Kind::Epic;
    r.owned = {0, 3, 4};
    r.offset = {1.5f, -2.0f, 0.25f};
    r.entry = {9, 0.7f};
    r.entries = {{1, 0.1f}, {2, 0.2f}};
    r.counters = {{"a", 1}, {"b", 2}};
    r.small = 200;
    return r;
}

TEST(JsonUtility, WritesCompactTextInDeclarationOrderAndReadsItBack) {
    const Record r = Sample();
    const std::string text = engine::ToJson(r);
    // The enum is written as its number, a whole float keeps its ".0", and the counters follow the
    // map's key order.
    EXPECT_EQ(text,
              "{\"level\":7,\"gems\":5000000000,\"speed\":2.3,\"name\":\"Zoë\",\"rated\":true,\"kind\":2,"
              "\"owned\":[0,3,4],\"offset\":{\"x\":1.5,\"y\":-2.0,\"z\":0.25},\"entry\":{\"moves\":9,\"chance\":0.7},"
              "\"entries\":[{\"moves\":1,\"chance\":0.1},{\"moves\":2,\"chance\":0.2}],\"counters\":{\"a\":1,\"b\":2},"
              "\"small\":200}");
    Record back;
    // Reading has to replace this list; appending to it would leave 99 in front.
    back.owned = {99};
    ASSERT_TRUE(engine::FromJson(text, back));
    EXPECT_EQ(back, r);
}

TEST(JsonUtility, ApplyKeepsMissingKeysIgnoresUnknownOnesAndReplacesLists) {
    Record r = Sample();
    // Members the text leaves out, such as name and counters, stay as Sample set them. The same
    // holds inside offset, where only y changes and x and z remain 1.5 and 0.25.
    const auto result = engine::ApplyJson(
        R"({"level":12,"unknown":{"deep":[1,2]},"owned":[8],"entry":{"moves":3},"entries":[{"chance":0.9}],
            "offset":{"y":4}})",
        r);
    ASSERT_TRUE(result) << result.error;
    Record expected = Sample();
    expected.level = 12;
    expected.owned = {8};
    expected.entry.moves = 3;                  // chance kept: nested objects are applied onto
    expected.entries = {Entry{5, 0.9f}};       // list elements start from defaults
    expected.offset.y = 4.0f;
    EXPECT_EQ(r, expected);

    // A new object starts from defaults rather than from what `out` held.
    Record fresh = Sample();
    ASSERT_TRUE(engine::FromJson(R"({"level":3})", fresh));
    Record defaults;
    defaults.level = 3;
    EXPECT_EQ(fresh, defaults);
}

TEST(JsonUtility, AcceptsLeadingByteOrderMarkAndIntegralFloats) {
    Record r;
    // An integer field accepts 4.0 and 1e3 because they have no fraction; 12.7 is refused in the
    // bad cases below.
    ASSERT_TRUE(engine::ApplyJson("\xEF\xBB\xBF{\"level\":4.0,\"gems\":1e3,\"speed\":3}", r));
    EXPECT_EQ(r.level, 4);
    EXPECT_EQ(r.gems, 1000);
    EXPECT_EQ(r.speed, 3.0f);
}

// Declared here because the table of bad cases uses it ahead of its definition.
std::string WideObject(int members);

std::string Nested(int depth) {
    // The enclosing object is one more level on top of the brackets.
    return "{\"entries\":" + std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']') + "}";
}

struct BadCase {
    const char* label;
    std::string text;
    // Searched for anywhere in the error, so a case can name just the part that matters.
    const char* errorFragment;
};

// Several rows sit one step past a limit: 2147483648 is one more than an int holds, and 256 one
// more than the 8-bit field. 1e300 is a valid double that does not fit a float, while 1e400 is too
// large even for a double, so their messages differ.
TEST(JsonUtility, BadInputIsAnErrorAndLeavesTheObjectUnchanged) {
    const std::vector<BadCase> cases = {
        {"fraction into int", R"({"name":"x","level":12.7})", "level: expected an integer, got 12.7"},
        {"huge negative into int", R"({"level":-1e30})", "level: integer -1e+30 out of range"},
        {"int overflow", R"({"level":2147483648})", "level: integer 2147483648 out of range"},
        {"unsigned overflow", R"({"small":256})", "small: integer 256 out of range"},
        {"negative into unsigned", R"({"small":-1})", "small: integer -1 out of range"},
        {"beyond 64 bits", R"({"gems":99999999999999999999})", "gems: integer"},
        {"huge into float", R"({"speed":1e300})", "speed: number 1e+300 out of range"},
        {"string into int", R"({"level":"7"})", "level: expected an integer, got a string"},
        {"null into int", R"({"level":null})", "level: expected an integer, got null"},
        {"number into bool", R"({"rated":1})", "rated: expected true or false"},
        {"object into list", R"({"owned":{}})", "owned: expected a list"},
        {"bad element deep down", R"({"entries":[{"moves":1},{"moves":"x"}]})", "entries[1].moves: expected an integer"},
        {"vector of wrong size", R"({"offset":[1,2]})", "offset: expected 3 numbers"},
        {"list at the top", R"([1,2])", "expected an object, got a list"},
        {"truncated", R"({"level":3,"owned":[1,)", "parse error"},
        {"empty", "", "parse error"},
        {"trailing garbage", R"({"level":3} x)", "parse error"},
        {"number overflow", R"({"speed":1e400})", "number overflow"},
        {"invalid UTF-8", "{\"name\":\"a\xC3\x28\"}", "UTF-8"},
        {"100,000 levels", Nested(100'000), "nesting deeper than 128"},
        {"100,000 open brackets", std::string(100'000, '['), "nesting deeper than 128"},
        {"100,000 keys", WideObject(100'000), "more than 1024 members"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh capture per case keeps an earlier case's error from satisfying the check.
        engine::LogCapture log;
        Record r = Sample();
        const auto result = engine::ApplyJson(c.text, r, "stats");
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(c.errorFragment), std::string::npos) << result.error;
        EXPECT_TRUE(log.Contains("stats: ", engine::LogLevel::Error));
        // In the first case the name is valid and comes before the bad level, yet it must not be
        // stored. Writing straight into the target while reading would fail here.
        EXPECT_EQ(r, Sample());
        Record fresh = Sample();
        // The defaults FromJson starts from must not reach the target either when the text is bad.
        EXPECT_FALSE(engine::FromJson(c.text, fresh));
        EXPECT_EQ(fresh, Sample());
    }
}

std::string WideObject(int members) {
    std::string text = "{\"inner\":{";
    // Each value brings an inner object with a key of its own. A count over the whole text would
    // reach 2048 for 1024 members and refuse an object that is within the limit.
    for (int i = 0; i < members; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":[1,{\"a\":1}]";
    return text + "}}";
}

TEST(JsonUtility, NestingAndMemberLimitsAreExact) {
    engine::Json tree;
    // 128 open brackets are exactly 128 levels, the deepest nesting accepted.
    EXPECT_TRUE(engine::ParseJson(std::string(128, '[') + std::string(128, ']'), tree));
    EXPECT_FALSE(engine::ParseJson(std::string(129, '[') + std::string(129, ']'), tree));
    // The outermost list of the accepted text holds a single element, the next list.
    EXPECT_EQ(tree.size(), 1u);  // the failed parse left the previous tree alone

    // Members are counted per object: the inner objects' own keys do not add to their parent's.
    EXPECT_TRUE(engine::ParseJson(WideObject(1024), tree));
    EXPECT_EQ(tree["inner"].size(), 1024u);
    const auto wide = engine::ParseJson(WideObject(1025), tree);
    EXPECT_FALSE(wide);
    EXPECT_EQ(wide.error, "an object with more than 1024 members");
}

TEST(JsonUtility, InvalidUtf8InAStringIsWrittenWithReplacement) {
    Record r;
    // The literal is split because b is a hex digit and would be read as part of the escape.
    r.name = "a\xFF" "b";
    const std::string text = engine::ToJson(r);
    // The byte FF cannot occur in UTF-8, so it is written as U+FFFD, the three bytes EF BF BD. The
    // text can then be read back, though the original byte is gone.
    EXPECT_NE(text.find("\"name\":\"a\xEF\xBF\xBD" "b\""), std::string::npos) << text;
    Record back;
    EXPECT_TRUE(engine::FromJson(text, back));
}

}  // namespace

namespace {

// A base's fields, reused by a derived type the way configuration assets share theirs.
struct Base {
    int version = 1;
    static constexpr auto JsonFields() { return JsonFieldList(JsonField("version", &Base::version)); }
};

struct Derived : Base {
    std::string title = "t";
    static constexpr auto JsonFields() {
        // The field lists are tuples, so joining them puts the base's fields first. Without the
        // base's list, version would be neither read nor written.
        return std::tuple_cat(Base::JsonFields(), JsonFieldList(JsonField("title", &Derived::title)));
    }
};

TEST(JsonUtility, DerivedTypesExtendTheirBaseFields) {
    Derived d;
    // The keys come in the opposite order to the fields: reading goes by name, while writing
    // follows the list.
    ASSERT_TRUE(engine::ApplyJson(R"({"title":"x","version":3})", d));
    EXPECT_EQ(d.version, 3);
    EXPECT_EQ(d.title, "x");
    EXPECT_EQ(engine::ToJson(d), R"({"version":3,"title":"x"})");
}

}  // namespace
