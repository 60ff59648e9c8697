// Case-insensitive names, compared the way the registry compares them: every
// code point is replaced by its simple (one code point to one) upper-case
// mapping from the Unicode character database, and the results compare equal
// code point for code point. The table is made from UnicodeData.txt when the
// project is built; UnicodeVersion() tells which release it came from.
//
// Text that is not well formed (a stray byte in UTF-8, an unpaired surrogate in
// UTF-16) is kept unchanged unit for unit, so folding never fails and never
// merges malformed text with well-formed text.
#pragma once

#include <string>
#include <string_view>

namespace qorvel::text {

// The simple upper-case mapping of one code point; the code point itself when it
// has none.
char32_t UpperCase(char32_t c);

// Every code point replaced by UpperCase(), in the same encoding.
std::string FoldUtf8(std::string_view text);
std::u16string FoldUtf16(std::u16string_view text);

// Whether the two texts fold to the same text, compared from the first code point.
bool EqualsNoCaseUtf8FromStart(std::string_view a, std::string_view b);

// Whether the two texts fold to the same text. Names compared nearly always
// differ at once in an ASCII letter: that decides it without a call.
inline bool EqualsNoCaseUtf8(std::string_view a, std::string_view b) {
    if (!a.empty() && !b.empty()) {
        const auto x = static_cast<unsigned char>(a.front());
        const auto y = static_cast<unsigned char>(b.front());
        const auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
        if (x < 0x80 && y < 0x80 && upper(x) != upper(y)) {
            return false;
        }
    }
    return EqualsNoCaseUtf8FromStart(a, b);
}
bool EqualsNoCaseUtf16(std::u16string_view a, std::u16string_view b);

// The Unicode version of the table, for example "15.0.0".
std::string_view UnicodeVersion();

} // namespace qorvel::text
