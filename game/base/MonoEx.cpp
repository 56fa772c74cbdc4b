/*
 * Turns UTF-8 text into code points and back, and builds length counts, lower-casing, byte copies,
 * integer parsing and byte-order mark removal on that. The text walks share one decoder, which
 * moves a byte index forward by at least one each call, so their loops end on malformed input too.
 * Functions that return text or bytes encode the decoded points again, so their output is
 * well-formed UTF-8. Integer parsing works on the raw bytes instead.
 */
#include "game/base/MonoEx.h"

#include <charconv>
#include <cwctype>
#include <limits>

#include <locale.h>
#include <wctype.h>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `at`, advancing it. A malformed sequence yields U+FFFD and consumes
// its maximal valid prefix (at least one byte), as the Unicode standard recommends.
char32_t DecodeOne(std::string_view s, std::size_t& at) {
    // Reads without a bounds check, so the caller must ensure `at < s.size()`.
    const auto b0 = static_cast<unsigned char>(s[at++]);
    if (b0 < 0x80) return b0;
    int extra;
    char32_t cp;
    unsigned char lo = 0x80, hi = 0xBF;  // the range allowed for the second byte
    // C0 and C1 are left out because they could only spell code points below 0x80, which fit one
    // byte.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1, cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2, cp = b0 & 0x0F;
        // A lower second byte would spell a code point below 0x800, which has a shorter form.
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3, cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        // A higher second byte would pass U+10FFFF, the last code point.
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < extra; ++i) {
        if (at >= s.size()) return kReplacement;
        const auto b = static_cast<unsigned char>(s[at]);
        // The offending byte is not consumed, so it starts the next decode: E2 82 41 gives U+FFFD,
        // then 'A'.
        if (b < lo || b > hi) return kReplacement;
        // The narrowed range applies to the second byte only.
        lo = 0x80, hi = 0xBF;
        // Each continuation byte adds six bits: C3 A9 starts at 3 and becomes (3 << 6) | 0x29 =
        // 0xE9.
        cp = (cp << 6) | (b & 0x3F);
        ++at;
    }
    return cp;
}

void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Sanitised(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t at = 0; at < s.size();) Encode(DecodeOne(s, at), out);
    return out;
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The culture-free UTF-8 character tables, whatever locale the process runs in; none when the C
// library has no such locale, and then the process's own tables serve.
locale_t InvariantLocale() {
    // Created on the first call and kept for the life of the process.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

char32_t ToLower(char32_t cp) {
    static_assert(sizeof(wchar_t) >= 4, "every code point must fit a wide character");
    const auto wide = static_cast<wint_t>(cp);
    const locale_t locale = InvariantLocale();
    return static_cast<char32_t>(locale ? towlower_l(wide, locale) : towlower(wide));
}

}  // namespace

int MonoEx::Utf16Length(std::string_view self) {
    int units = 0;
    // Code points from 0x10000 up take a surrogate pair in UTF-16, hence two units.
    for (std::size_t at = 0; at < self.size();) units += DecodeOne(self, at) >= 0x10000 ? 2 : 1;
    return units;
}

int MonoEx::CodePointLength(std::string_view self) {
    int count = 0;
    for (std::size_t at = 0; at < self.size(); ++count) DecodeOne(self, at);
    return count;
}

std::string MonoEx::ToLowerInvariant(std::string_view self) {
    std::string out;
    out.reserve(self.size());
    for (std::size_t at = 0; at < self.size();) Encode(ToLower(DecodeOne(self, at)), out);
    return out;
}

bool MonoEx::HasContent(std::string_view self, int minLength) {
    // The emptiness test keeps an empty text false even when `minLength` is zero or negative.
    return HasContent(self) && Utf16Length(self) >= minLength;
}

std::vector<std::uint8_t> MonoEx::GetBytes(std::string_view self) {
    const std::string clean = Sanitised(self);
    return {clean.begin(), clean.end()};
}

int MonoEx::ToInt(std::string_view self, int defaultValue) {
    while (!self.empty() && IsWhite(self.front())) self.remove_prefix(1);
    while (!self.empty() && IsWhite(self.back())) self.remove_suffix(1);
    if (self.empty()) return defaultValue;
    bool negative = false;
    if (self.front() == '+' || self.front() == '-') {
        negative = self.front() == '-';
        self.remove_prefix(1);
    }
    // `from_chars` accepts a minus itself, so without this check "+-5" would read as -5.
    if (self.empty() || self.front() == '+' || self.front() == '-') return defaultValue;
    std::int64_t magnitude = 0;
    auto [end, error] = std::from_chars(self.data(), self.data() + self.size(), magnitude);
    // Stopping before the end means trailing characters, so "12a" gives the default.
    if (error != std::errc() || end != self.data() + self.size()) return defaultValue;
    const std::int64_t value = negative ? -magnitude : magnitude;
    // Comparing in 64 bits lets -2147483648 through while 2147483648 gives the default.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(value);
}

std::string MonoEx::GetWithoutBOM(std::string_view self) {
    if (self.empty()) return {};
    std::string text = Sanitised(self);
    // A second mark directly after the first stays in the text.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}
