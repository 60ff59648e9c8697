// The host-address and port tests of the Host Settings page, as tables of texts.

#include <gtest/gtest.h>

#include "pages/HostFieldChecks.h"

namespace {

// One row of a check's table: the text to test and the verdict expected. Both suites below take
// their rows in this form, so each row runs and fails as a test of its own.
struct TextCase {
    const char* text;
    bool valid;
};

class HostAddressTest : public testing::TestWithParam<TextCase> {};

// A failure prints the text in quotes, which makes a trailing space visible.
TEST_P(HostAddressTest, ReadsDottedAddressesAndPassesHostNames) {
    EXPECT_EQ(IsValidHostAddress(GetParam().text), GetParam().valid)
        << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HostAddressTest,
    testing::Values(
        TextCase{"192.168.1.10", true}, TextCase{"10.0.0.256", false}, TextCase{"256.0.0.1", false},
        TextCase{"0.0.0.0", true}, TextCase{"255.255.255.255", true}, TextCase{"1.2.3", false},
        TextCase{"1.2.3.4.5", false}, TextCase{"1.2.3.4.", true}, TextCase{"1.2.3.4..", false},
        TextCase{"1234", false}, TextCase{"1..2.3", false}, TextCase{".1.2.3.4", false},
        TextCase{"1.2.3.", false}, TextCase{"010.001.002.003", true},
        TextCase{"0000000255.1.1.1", true},
        // Far beyond any integer: refused, not wrapped round.
        TextCase{"99999999999999999999.1.1.1", false}, TextCase{"4294967297.1.1.1", false},
        TextCase{"....", false}, TextCase{"host1", true}, TextCase{"-1.2.3.4", true},
        TextCase{"1.2.3.4 ", true}, TextCase{"a", true}));

class PortNumberTest : public testing::TestWithParam<TextCase> {};

TEST_P(PortNumberTest, AcceptsWholeDecimalNumbersUpTo65535) {
    EXPECT_EQ(IsValidPortNumber(GetParam().text), GetParam().valid)
        << '"' << GetParam().text << '"';
}

// One leading sign is accepted, and "-0" passes because its value is 0. 4294967319 is 2^32 + 23,
// so a 32-bit sum that wrapped would take it for port 23.
INSTANTIATE_TEST_SUITE_P(
    Texts, PortNumberTest,
    testing::Values(TextCase{"23", true}, TextCase{"+23", true}, TextCase{"0", true},
                    TextCase{"-0", true}, TextCase{"00023", true}, TextCase{"65535", true},
                    TextCase{"65536", false}, TextCase{"-1", false}, TextCase{"23a", false},
                    TextCase{"a23", false}, TextCase{"+", false}, TextCase{"-", false},
                    TextCase{"+-23", false}, TextCase{"2 3", false}, TextCase{"0x17", false},
                    TextCase{"99999999999999999999", false}, TextCase{"4294967319", false}));

} // namespace
