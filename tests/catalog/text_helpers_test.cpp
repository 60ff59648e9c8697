// The shared text and number helpers.

#include "catalog/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

// The helpers are called with literal input and checked for exact results, including what they do
// with bad or exhausted input. StringToInt falls back to a default chosen by the caller, while
// HexToInt falls back to 0. NextToken and NextIntToken shorten the text they are given, so the
// calls in their test build on one another and cannot be reordered.
TEST(TextHelpers, StringToIntTakesWholeDecimalNumbersOnly) {
    // The default passed below is 5, a result no valid text in this table gives, so a 5 always
    // means the fallback. Leading blanks and a sign are accepted, anything after the digits is
    // not. An empty text gives 0 and not the default, and numbers outside the range of int stop at
    // its limits.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"12", 12},
        {"0", 0},
        {"007", 7},
        {"35600", 35600},
        {"999999999", 999999999},
        {"1234567890", 1234567890},
        {"12/", 5},
        {"1:", 5},
        {" \t12", 12},
        {"-3", -3},
        {"+4", 4},
        {"", 0},
        {"12 ", 5},
        {"12abc", 5},
        {"1.5", 5},
        {"0x10", 5},
        {"abc", 5},
        {" ", 5},
        {"-", 5},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"-2147483649", -2147483647 - 1},
        {"99999999999999999999999", 2147483647},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringToInt(c.text, 5), c.expected) << '"' << c.text << '"';
    }
}

TEST(TextHelpers, HexToIntGivesZeroForAnythingLeftOver) {
    // A result of 0 can mean "0", an empty text or a malformed one, and the caller cannot tell
    // which. Values too large for int stop at 2147483647.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"4A", 74}, {"4a", 74}, {"FF", 255},  {"0", 0},  {"", 0},
        {"1G", 0},  {"12 ", 0}, {"-10", -16}, {" 7", 7}, {"FFFFFFFFFF", 2147483647},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HexToInt(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(TextHelpers, NumbersToText) {
    EXPECT_EQ(IntToString(7), "7");
    EXPECT_EQ(IntToString(-20), "-20");
    EXPECT_EQ(IntToString(7, 2), "07");
    EXPECT_EQ(IntToString(123, 2), "123");
    // The second argument is the least number of digits, and the sign is not counted: -5 with 3
    // gives "-005". Longer numbers are not cut.
    EXPECT_EQ(IntToString(-5, 3), "-005");
    EXPECT_EQ(IntToHex(74, 2), "4A");
    EXPECT_EQ(IntToHex(5, 2), "05");
    EXPECT_EQ(IntToHex(0x1ABC, 2), "1ABC");
    EXPECT_EQ(IntToHex(255, 0), "FF");
    // "%.*X": precision 0 writes no digit for 0, a negative one counts as none given.
    EXPECT_EQ(IntToHex(0, 0), "");
    EXPECT_EQ(IntToHex(0, -1), "0");
    EXPECT_EQ(IntToString(0, -1), "0");
}

TEST(TextHelpers, PathPartsWithEitherSeparator) {
    // The directory keeps its closing separator, so directory and file name joined together give
    // the path again. A colon separates too, as in "C:b.dll".
    const struct {
        const char* path;
        const char* directory;
        const char* file;
    } cases[] = {
        {"C:\\a\\b.dll", "C:\\a\\", "b.dll"},
        {"C:b.dll", "C:", "b.dll"},
        {"b.dll", "", "b.dll"},
        {"/usr/lib/libqorvel.so", "/usr/lib/", "libqorvel.so"},
        {"/usr/lib/\\Sys5250.ini", "/usr/lib/\\", "Sys5250.ini"},
        {"C:\\dir/", "C:\\dir/", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPathDirectory(c.path), c.directory) << c.path;
        EXPECT_EQ(GetPathFileName(c.path), c.file) << c.path;
    }
}

TEST(TextHelpers, MidStringClampsToTheText) {
    EXPECT_EQ(MidString("abcdef", 2, 2), "cd");
    EXPECT_EQ(MidString("abcdef", 2), "cdef");
    EXPECT_EQ(MidString("abcdef", 2, kRestOfText), "cdef");
    EXPECT_EQ(MidString("abc", 5, 1), "");
    EXPECT_EQ(MidString("abc", 1, 0), "");
    // A negative start moves to 0 without shortening the count, so two characters are still
    // returned.
    EXPECT_EQ(MidString("abc", -1, 2), "ab");
}

TEST(TextHelpers, NextTokenConsumesUpToTheFirstDelimiter) {
    CString text = "04,4A:A2,";
    EXPECT_EQ(NextToken(text, ","), "04");
    EXPECT_EQ(text, "4A:A2,");
    // Each character of the second argument is a delimiter by itself, so ":," stops at whichever
    // comes first.
    EXPECT_EQ(NextToken(text, ":,"), "4A");
    EXPECT_EQ(NextToken(text, ":,"), "A2");
    EXPECT_EQ(text, "");
    // An exhausted text gives an empty token, just as an empty field would; only the text itself
    // shows that nothing is left.
    EXPECT_EQ(NextToken(text, ","), "");
    text = "tail";
    EXPECT_EQ(NextToken(text, ","), "tail");
    EXPECT_EQ(text, "");

    text = "12,x,,-3";
    EXPECT_EQ(NextIntToken(text), 12);
    // "x" is no number and gives the default 9. The empty field after it gives 0, as StringToInt
    // does for an empty text, and so does the exhausted text at the end.
    EXPECT_EQ(NextIntToken(text, 9), 9);
    EXPECT_EQ(NextIntToken(text, 9), 0);
    EXPECT_EQ(NextIntToken(text), -3);
    EXPECT_EQ(NextIntToken(text, 9), 0);
}

TEST(TextHelpers, TrimAndCaseFolding) {
    EXPECT_EQ(Trim(" \t\r\n\v\fx y \n"), "x y");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(TrimLeft("  x "), "x ");
    EXPECT_TRUE(EqualsAsciiNoCase("Main", "mAIN"));
    EXPECT_FALSE(EqualsAsciiNoCase("Main", "Mai"));
    // Only ASCII letters fold; other letters must be identical.
    EXPECT_FALSE(EqualsAsciiNoCase("É", "é"));
}

TEST(TextHelpers, ModuleDirectoryHoldsThisProgram) {
    const CString directory = GetModuleDirectory();
    // front() and back() need a non-empty text, so the test stops here otherwise.
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.front(), '/');
    // The closing slash lets a file name be appended directly.
    EXPECT_EQ(directory.back(), '/');
}

} // namespace
