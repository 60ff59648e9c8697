/*
 * Folds text to upper case one code point at a time and compares names by their folded forms. Both
 * folding functions decode a code point, pass it through UpperCase, which searches the sorted
 * table, and encode the result again; malformed units are copied as they are. ASCII takes
 * shortcuts on the way, so the table is searched just for code points from 0x80 up. The
 * comparisons settle what they can without folding and build folded strings for the rest.
 */
#include "text/CaseFold.h"

#include "text/CaseTable.h"

#include <algorithm>

namespace qorvel::text {

namespace {

// Larger than any Unicode code point, so it cannot be mistaken for a decoded character.
constexpr char32_t kNone = 0xFFFFFFFF;

// The code point of a well-formed sequence at text[pos], and its length; kNone
// for a stray byte, an overlong form, a surrogate or a value past U+10FFFF.
char32_t DecodeUtf8(std::string_view text, std::size_t pos, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t count = 0;
    char32_t c = 0;
    char32_t least = 0;
    // 0xC0 and 0xC1 could begin nothing but overlong forms, and lead bytes above 0xF4 would pass
    // U+10FFFF, so these ranges leave them out.
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 2;
        c = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 3;
        c = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 4;
        c = lead & 0x07;
        least = 0x10000;
    } else {
        return kNone;
    }
    // The callers pass a pos inside the text, so the subtraction cannot wrap. A sequence cut off
    // by the end of the text counts as malformed.
    if (text.size() - pos < count) {
        return kNone;
    }
    for (std::size_t i = 1; i < count; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            return kNone;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // least is the smallest value that needs this many bytes. E0 80 80 decodes to 0, which is
    // below 0x800, and is refused as overlong.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return kNone;
    }
    length = count;
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // The 20 bits left are split in two halves: U+1F600 becomes 0xF600, which gives 0xD83D and
        // 0xDE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (c >> 10));
        out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
}

bool IsHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}

bool IsLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

} // namespace

char32_t UpperCase(char32_t c) {
    if (c < 0x80) {
        return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
    }
    const CaseMapping* begin = kUpperCaseTable;
    const CaseMapping* end = kUpperCaseTable + kUpperCaseTableSize;
    const CaseMapping* it = std::lower_bound(
        begin, end, c, [](const CaseMapping& m, char32_t value) { return m.from < value; });
    // lower_bound gives the first entry not below c, which may belong to a later code point or be
    // the end, so both have to be ruled out.
    return it != end && it->from == c ? static_cast<char32_t>(it->to) : c;
}

std::string FoldUtf8(std::string_view text) {
    // ASCII, which nearly every name is, is folded in place in a copy.
    std::string out(text);
    std::size_t pos = 0;
    for (; pos < out.size(); ++pos) {
        const auto byte = static_cast<unsigned char>(out[pos]);
        if (byte >= 0x80) {
            break;
        }
        if (byte >= 'a' && byte <= 'z') {
            out[pos] = static_cast<char>(byte - 'a' + 'A');
        }
    }
    if (pos == out.size()) {
        return out;
    }
    out.resize(pos);
    while (pos < text.size()) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            out += (byte >= 'a' && byte <= 'z') ? static_cast<char>(byte - 'a' + 'A') : text[pos];
            ++pos;
            continue;
        }
        std::size_t length = 0;
        const char32_t c = DecodeUtf8(text, pos, length);
        if (c == kNone) {
            // Just one byte is copied, so decoding resumes at the very next byte and a valid
            // character after a stray byte is still folded.
            out += text[pos];
            ++pos;
        } else {
            AppendUtf8(out, UpperCase(c));
            pos += length;
        }
    }
    return out;
}

std::u16string FoldUtf16(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char16_t unit = text[pos];
        if (IsHighSurrogate(unit) && pos + 1 < text.size() && IsLowSurrogate(text[pos + 1])) {
            const char32_t c =
                0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[pos + 1] - 0xDC00);
            AppendUtf16(out, UpperCase(c));
            pos += 2;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            // A surrogate without its partner has no code point to look up and is kept as it is.
            out += unit;
            ++pos;
        } else {
            AppendUtf16(out, UpperCase(unit));
            ++pos;
        }
    }
    return out;
}

bool EqualsNoCaseUtf8FromStart(std::string_view a, std::string_view b) {
    // Over a common ASCII start the folded texts are the same length, so two
    // ASCII letters that differ there decide it without folding anything.
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 || y >= 0x80) {
            // Everything before i already matched. From here the bytes or lengths cannot decide,
            // since a non-ASCII character may fold to an ASCII one.
            return FoldUtf8(a.substr(i)) == FoldUtf8(b.substr(i));
        }
        if (UpperCase(x) != UpperCase(y)) {
            return false;
        }
    }
    // The rest of the longer one folds to something: no code point folds to nothing.
    return a.size() == b.size();
}

bool EqualsNoCaseUtf16(std::u16string_view a, std::u16string_view b) {
    // Identical texts fold alike, so the first test spares them two new strings.
    return a == b || FoldUtf16(a) == FoldUtf16(b);
}

std::string_view UnicodeVersion() {
    return kUnicodeVersion;
}

} // namespace qorvel::text
