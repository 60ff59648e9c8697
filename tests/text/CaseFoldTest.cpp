/*
 * Checks that case folding and case-blind comparison give the same answers in UTF-8 and UTF-16.
 * Small encoders turn a code point or a UTF-8 text into the form each function takes, so one table
 * of name pairs can drive both encodings. A sweep over the code points then holds both folds to
 * UpperCase, one code point at a time. Malformed input has its own test, because the encoders here
 * do no validation.
 */
#include "text/CaseFold.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace qorvel::text {
namespace {

// The ranges pick one to four bytes; each trailing byte carries six bits. U+00E9 gives 0xC0 | 3 =
// 0xC3 and 0x80 | 0x29 = 0xA9. The value is not checked, so the caller must pass a real code
// point.
std::string Utf8(char32_t c) {
    std::string out;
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
    return out;
}

std::u16string Utf16(char32_t c) {
    if (c < 0x10000) {
        return std::u16string(1, static_cast<char16_t>(c));
    }
    // Beyond U+FFFF the offset from 0x10000 is split into two halves of ten bits. U+10428 leaves
    // 0x428, which gives 0xD801 and 0xDC28.
    c -= 0x10000;
    return {static_cast<char16_t>(0xD800 | (c >> 10)), static_cast<char16_t>(0xDC00 | (c & 0x3FF))};
}

std::u16string Utf16(std::string_view utf8) {
    // Test texts are well formed; decode them by the code points they hold.
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask drops the length marker from the lead byte: 0x1F for two bytes, 0x0F for three
        // and 0x07 for four.
        char32_t c = n == 1 ? lead : lead & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        out += Utf16(c);
        i += n;
    }
    return out;
}

struct NamePair {
    const char* a;
    const char* b;
    bool equal;
    const char* why;
};

TEST(CaseFoldTest, NamesCompareByTheirSimpleUpperCase) {
    const NamePair cases[] = {
        {"Main", "MAIN", true, "ASCII letters"},
        {"Zürich", "ZÜRICH", true, "Latin-1 letters"},
        {"Main_1", "MAIN_1", true, "punctuation unchanged"},
        {"σς", "ΣΣ", true, "both small sigmas uppercase to one capital"},
        {"ǆ", "ǅ", true, "small and title case of a digraph"},
        {"ǅ", "Ǆ", true, "title and capital case of a digraph"},
        {"ı", "I", true, "dotless i is an i, and shorter in UTF-8 upper case"},
        {"ⱥ", "Ⱥ", true, "a mapping from three UTF-8 bytes to two"},
        {"𐐨", "𐐀", true, "beyond U+FFFF"},
        {"straße", "STRASSE", false, "no mapping to several code points"},
        {"ß", "ẞ", false, "capital sharp s is no upper case of sharp s"},
        {"i", "İ", false, "dotted capital I is not the upper case of i"},
        {"Main", "Main ", false, "length"},
        {"a", "b", false, "different letters"},
        {"main", "MAIN", true, "a first letter in either case"},
        {"@a", "`a", false, "first characters a case bit apart that are no letters"},
        {"[", "{", false, "brackets a case bit apart"},
        {"", "", true, "both empty"},
        {"", "a", false, "one empty"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", true, "a first letter outside ASCII"},
        {"\xC3\xA9", "e", false, "a letter outside ASCII and its base letter"},
    };
    // Each pair is tested by direct comparison in both encodings and by comparing the folded
    // texts, so a comparison that disagrees with its fold fails here.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b + ": " + c.why);
        EXPECT_EQ(EqualsNoCaseUtf8(c.a, c.b), c.equal);
        EXPECT_EQ(EqualsNoCaseUtf16(Utf16(c.a), Utf16(c.b)), c.equal);
        EXPECT_EQ(FoldUtf8(c.a) == FoldUtf8(c.b), c.equal);
        EXPECT_EQ(FoldUtf16(Utf16(c.a)), Utf16(FoldUtf8(c.a)));
    }
}

TEST(CaseFoldTest, TheTwoEncodingsFoldEveryCodePointAlike) {
    int mapped = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // A surrogate has no valid UTF-8 form and is only half a pair in UTF-16, so the sweep
        // steps over the whole range.
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        const char32_t upper = UpperCase(c);
        mapped += upper != c;
        // ASSERT ends the sweep at the first mismatch, which keeps one broken rule from printing a
        // failure for each code point.
        ASSERT_EQ(FoldUtf8(Utf8(c)), Utf8(upper)) << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(FoldUtf16(Utf16(c)), Utf16(upper)) << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(UpperCase(upper), upper)
            << "folding twice changes " << std::hex << static_cast<unsigned>(c);
    }
    // Unicode 15 has about 1,400 simple upper-case mappings; far fewer means a
    // table that was cut short.
    EXPECT_GT(mapped, 1300);
}

TEST(CaseFoldTest, MalformedTextIsKeptUnitForUnit) {
    // Some literals are split after an escape because a hex escape takes in all the hex digits
    // that follow: \xFF directly followed by b would be read as one longer number.
    const struct {
        std::string text;
        std::string folded;
    } utf8[] = {
        {"a\xFF"
         "b",
         "A\xFF"
         "B"},
        {"\xC3", "\xC3"}, // cut short at the end
        {"\xC3"
         "a",
         "\xC3"
         "A"},                                    // a lead byte without its partner
        {"\xC0\xB1", "\xC0\xB1"},                 // an overlong form of '1'
        {"\xED\xA0\x80", "\xED\xA0\x80"},         // a surrogate
        {"\xF4\x90\x80\x80", "\xF4\x90\x80\x80"}, // past U+10FFFF
    };
    for (const auto& c : utf8) {
        EXPECT_EQ(FoldUtf8(c.text), c.folded);
    }
    // The letter U+00C3 is encoded as C3 83. Reading the lone byte C3 as a code point would make
    // the two texts equal.
    EXPECT_FALSE(EqualsNoCaseUtf8("\xC3", "\xC3\x83")) << "a stray byte is not the letter";
    // The halves D801 and DC28 would form U+10428, a letter with an upper case, if they stood
    // together. With b between them each stays as it is, while the letters around them still fold.
    const std::u16string lone = {u'a', 0xD801, u'b', 0xDC28};
    EXPECT_EQ(FoldUtf16(lone), (std::u16string{u'A', 0xD801, u'B', 0xDC28}));
}

TEST(CaseFoldTest, TheTableSaysItsUnicodeVersion) {
    // regex_match has to match the whole string, so text before or after the three numbers fails.
    EXPECT_TRUE(std::regex_match(std::string(UnicodeVersion()), std::regex(R"(\d+\.\d+\.\d+)")))
        << UnicodeVersion();
}

} // namespace
} // namespace qorvel::text
