// The connection-name rules of the wizard: required, registry- and
// command-line-safe, and unique among the stored connections.

#include <gtest/gtest.h>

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

TEST(ConnectionNameCheck, NoOtherConnections) {
    EXPECT_EQ(CheckConnectionNameText("Main", {}), P::None);
    EXPECT_EQ(CheckConnectionNameText("", {}), P::Empty);
}
} // namespace
