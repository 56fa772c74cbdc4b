// String and array helpers, with the awkward inputs that reach them: signs, spaces, overflow,
// byte-order marks, malformed UTF-8, absent values.

#include "game/base/MonoEx.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Runs tables of inputs through the MonoEx text and list helpers and compares every answer with a
// fixed expected value, so the rows spell out the rules at the edges. The helpers measure text
// differently: HasContent in UTF-16 units, CodePointLength in characters, GetBytes in UTF-8 bytes.
// The tests share only this constant, the UTF-8 form of U+FEFF, and depend on no order.
const std::string kBom = "\xEF\xBB\xBF";

TEST(MonoExTest, ToIntAcceptsOnlyA32BitDecimalInteger) {
    struct Case {
        const char* text;
        int expected;
    };
    // The fallback of -1 marks a refused text, so no row uses "-1" as input, where success and
    // refusal would look alike. Outer white space and a single sign are accepted, but anything
    // left over after the digits refuses the whole text. 2147483648 is one above INT_MAX and gives
    // the fallback; it is neither wrapped nor clamped.
    for (Case c : {Case{"42", 42}, Case{"4.5", -1}, Case{"  7 ", 7}, Case{"\t-13\n", -13}, Case{"+8", 8},
                   Case{"", -1}, Case{"   ", -1}, Case{"--1", -1}, Case{"+-1", -1}, Case{"1 2", -1},
                   Case{"12abc", -1}, Case{"0x10", -1}, Case{"2147483647", INT_MAX},
                   Case{"-2147483648", INT_MIN}, Case{"2147483648", -1}, Case{"-2147483649", -1},
                   Case{"99999999999999999999", -1}, Case{"007", 7}}) {
        EXPECT_EQ(MonoEx::ToInt(c.text, -1), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(MonoEx::ToInt("nope"), 0);  // the default default
}

TEST(MonoExTest, HasContentCountsUtf16Units) {
    struct Case {
        std::string text;
        int minLength;
        bool expected;
    };
    // The emoji is four bytes, one character and two UTF-16 units. A minimum of 2 would fail if
    // characters were counted, and a minimum of 3 would pass if bytes were. Empty text has no
    // content even when the minimum is 0.
    for (const Case& c : {Case{"abcd", 5, false}, Case{"abcde", 5, true}, Case{"", 0, false},
                          Case{"\xC3\xA9\xC3\xA9", 2, true},                 // é é: two units
                          Case{"\xF0\x9F\x98\x80", 2, true},                 // one emoji: two units
                          Case{"\xF0\x9F\x98\x80", 3, false}}) {
        EXPECT_EQ(MonoEx::HasContent(c.text, c.minLength), c.expected) << c.text << " / " << c.minLength;
    }
    const std::string* absent = nullptr;
    const std::string empty, some = "x";
    EXPECT_TRUE(MonoEx::IsNullOrEmpty(absent));
    EXPECT_TRUE(MonoEx::IsNullOrEmpty(&empty));
    EXPECT_TRUE(MonoEx::HasContent(&some));
    EXPECT_FALSE(MonoEx::HasContent(absent));
}

TEST(MonoExTest, GetWithoutBomRemovesExactlyOneLeadingMark) {
    struct Case {
        std::string in, out;
    };
    for (const Case& c : {Case{"", ""}, Case{"{}", "{}"}, Case{kBom + "{}", "{}"},
                          Case{kBom + kBom + "{}", kBom + "{}"}, Case{"a" + kBom, "a" + kBom},
                          Case{kBom, ""}, Case{"caf\xC3\xA9", "caf\xC3\xA9"}}) {
        EXPECT_EQ(MonoEx::GetWithoutBOM(c.in), c.out) << c.in;
    }
}

TEST(MonoExTest, MalformedUtf8ComesBackAsReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    };
    // Bytes that could still begin a valid sequence become one mark together, others one mark
    // each: E2 82 gives one, but A0 cannot follow ED, so ED A0 80 gives three. The first literal
    // is split because the hex escape would otherwise take in the "b".
    for (const Case& c : {Case{"a\xFF" "b", "a" + fffd + "b"},
                          Case{"\xED\xA0\x80", fffd + fffd + fffd},          // an encoded lone surrogate
                          Case{"\xE2\x82", fffd},                            // truncated sequence
                          Case{"\xC0\xAF", fffd + fffd}}) {                   // overlong
        EXPECT_EQ(MonoEx::GetWithoutBOM(c.in), c.out);
        const auto bytes = MonoEx::GetBytes(c.in);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.out);
    }
}

// The Unicode simple lower-case mapping, whatever the process's locale: one character for one.
TEST(MonoExTest, ToLowerInvariantMapsEveryScript) {
    struct Case {
        const char* text;
        const char* lower;
    };
    const Case cases[] = {
        {"Blue Sky 2", "blue sky 2"},
        {"Été Fun", "été fun"},
        {"ΣΟΦΙΑ", "σοφια"},          // simple mapping: no final-sigma rule
        {"İ", "i"},                  // U+0130 maps to a plain i
        {"ẞ", "ß"},
        {"\u212A", "k"},            // the Kelvin sign
        {"𐐀", "𐐨"},                 // outside the basic plane
        {"😀 ok", "😀 ok"},
        {"a\xFF" "B", "a\uFFFDb"},  // malformed bytes
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MonoEx::ToLowerInvariant(c.text), c.lower);
    }
}

TEST(MonoExTest, CodePointLengthCountsCharactersNotBytes) {
    EXPECT_EQ(MonoEx::CodePointLength("abcdefg"), 7);
    // Six bytes but four characters, as each é takes two bytes.
    EXPECT_EQ(MonoEx::CodePointLength("épée"), 4);
    EXPECT_EQ(MonoEx::CodePointLength("😀😀"), 2);
    // The stray byte counts as one character, in line with the single replacement mark it turns
    // into elsewhere.
    EXPECT_EQ(MonoEx::CodePointLength("a\xFF"), 2);
    EXPECT_EQ(MonoEx::CodePointLength(""), 0);
}

TEST(MonoExTest, GetBytesKeepsTheTextAsItIs) {
    const auto bytes = MonoEx::GetBytes(kBom + "x");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), kBom + "x");  // a mark in the text is text
}

TEST(MonoExTest, HasItemIsTrueForAnyElementEvenAnAbsentOne) {
    // The list holds one null pointer: HasItem asks whether there are elements, not what they are.
    const std::vector<const char*> oneAbsent{nullptr};
    const std::vector<int> none;
    const std::vector<int>* absent = nullptr;
    EXPECT_TRUE(MonoEx::HasItem(oneAbsent));
    EXPECT_TRUE(MonoEx::HasItem(&oneAbsent));
    EXPECT_FALSE(MonoEx::HasItem(none));
    EXPECT_FALSE(MonoEx::HasItem(absent));
}

}  // namespace
