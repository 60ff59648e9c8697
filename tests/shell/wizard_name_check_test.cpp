// The connection-name rules of the wizard: required, registry- and
// command-line-safe, and unique among the stored connections.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "shell/ConnectionNameCheck.h"

namespace {
using P = ConnectionNameProblem;

TEST(ConnectionNameCheck, TableOfNames) {
    const CStringArray others = {"Main", "Printer 1", "Zoë"};
    struct Case {
        std::string name;
        P expected;
    };
    const Case cases[] = {
        {"", P::Empty},
        {"Main2", P::None},
        {"main", P::Duplicate}, // letter case does not make a new name
        {"PRINTER 1", P::Duplicate},
        {"Printer 1 ", P::None}, // trimming is the page's business
        {"Zoë", P::Duplicate},
        {"Mai", P::None},           // a prefix is not a duplicate
        {"A\\B", P::Invalid},       // would be a path into another key
        {"Say \"hi\"", P::Invalid}, // cannot stand on the registered command lines
        {"tab\there", P::Invalid},
        {"line\nbreak", P::Invalid},
        {std::string("nul\0x", 5), P::Invalid},
        {"del\x7f", P::Invalid},
        {"c1\xc2\x85", P::Invalid}, // U+0085, a control character in UTF-8
        {"Grüße/Ünïcode", P::None}, // slashes and letters beyond ASCII are fine
        {std::string(255, 'x'), P::None},
        {std::string(256, 'x'), P::Invalid},
        {std::string(127, 'x') + "ü", P::None},
        {std::string(254, 'x') + "ü", P::Invalid}, // 256 bytes, 255 characters
        {"main\\x", P::Invalid},                   // invalid wins over duplicate-looking
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckConnectionNameText(c.name, others), c.expected);
    }
}

// The search of the stored names finds what comparing the name with each finds:
// the first that equals it letter case ignored, also where its first byte is
// not ASCII or folds to an ASCII letter (U+017F to S, U+0131 to I).
TEST(ConnectionNameCheck, FindNoCaseFindsTheFirstNameThatEqualsIt) {
    const CStringArray stored = {"",  "main", "Main", "_x",   "ſam", "ıd", "Zoë", "Ärger", "1a",
                                 "@", "`",    "[",    "\x7F", "zz",  "ZZ", "Sam", "äRGER"};
    const struct {
        std::string name;
        std::ptrdiff_t expected; // the place of the name found, -1 for none
    } cases[] = {
        {"MAIN", 1}, {"main", 1},  {"mAIN2", -1}, {"SAM", 4},
        {"sam", 4},  {"ſAM", 4},   {"ID", 5},     {"id", 5},
        {"ZOË", 6},  {"ärger", 7}, {"ÄRGER", 7},  {"1A", 8},
        {"@", 9},    {"`", 10},    {"[", 11},     {"\x7F", 12},
        {"ZZ", 13},  {"_X", 3},    {"_", -1},     {"", 0},
        {"M", -1},   {"ſ", -1},    {"x", -1},     {std::string(1, '\0'), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reference =
            std::find_if(stored.begin(), stored.end(),
                         [&](const CString& other) { return EqualsNoCase(other, c.name); });
        const auto found = FindNoCase(stored, c.name);
        EXPECT_EQ(found - stored.begin(), reference - stored.begin());
        EXPECT_EQ(found == stored.end() ? -1 : found - stored.begin(), c.expected);
        EXPECT_EQ(ContainsNoCase(stored, c.name), c.expected >= 0);
    }
}

TEST(ConnectionNameCheck, NoOtherConnections) {
    EXPECT_EQ(CheckConnectionNameText("Main", {}), P::None);
    EXPECT_EQ(CheckConnectionNameText("", {}), P::Empty);
}
} // namespace
