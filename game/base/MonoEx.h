#pragma once
// Extension-style operations on strings and arrays. Texts are UTF-8; lengths are counted in
// UTF-16 code units, as the game's texts are measured everywhere else.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class MonoEx {
public:
    /// True when the string is absent (null) or empty.
    static bool IsNullOrEmpty(const std::string* self) { return !self || self->empty(); }
    static bool IsNullOrEmpty(std::string_view self) { return self.empty(); }
    static bool HasContent(const std::string* self) { return !IsNullOrEmpty(self); }
    static bool HasContent(std::string_view self) { return !self.empty(); }
    /// True when the string has at least `minLength` UTF-16 code units (and is not empty).
    static bool HasContent(std::string_view self, int minLength);

    /// The UTF-8 bytes of the text, without a byte-order mark; a malformed sequence becomes
    /// U+FFFD.
    static std::vector<std::uint8_t> GetBytes(std::string_view self);

    /// The text's value as a 32-bit decimal integer (white space around it and one sign
    /// allowed), or `defaultValue` when it is empty, not such a number, or out of range.
    static int ToInt(std::string_view self, int defaultValue = 0);

    /// The text with one leading byte-order mark (U+FEFF) removed, if present; a malformed
    /// sequence becomes U+FFFD. Empty for an empty input.
    static std::string GetWithoutBOM(std::string_view self);

    /// True when the array is present and has at least one element (even an absent one).
    template <class T>
    static bool HasItem(const std::vector<T>* self) {
        return self && !self->empty();
    }
    template <class T>
    static bool HasItem(const std::vector<T>& self) {
        return !self.empty();
    }

    /// The number of UTF-16 code units of a UTF-8 text.
    static int Utf16Length(std::string_view self);
    /// The number of characters (Unicode code points) of a UTF-8 text; a malformed sequence
    /// counts as one.
    static int CodePointLength(std::string_view self);

    /// The text with every character replaced by its Unicode simple lower-case mapping, the same
    /// in every culture ("Été Fun" gives "été fun"); a malformed sequence becomes U+FFFD.
    static std::string ToLowerInvariant(std::string_view self);
};
